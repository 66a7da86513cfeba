#include "OrbDevices/OrbNet/Ek1/Qor_Ek1.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Firmware/Qor_DecimalFirmwareVersion.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetDmxPackets.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetTestInterface.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_MutexTryLocker.h"
#include "Runtime/Qor_Thread.h"

namespace {

const Qor_DmxUniverse::DongleInfo kUniverseInfo = {512, true, true, false};

// The bus builds this model for every discovery reply of family 1.
[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbNetBus::registerModel(Qor_OrbNetConstant::NetDevice_Ek1, &Qor_Ek1::createDiscovered,
                                 nullptr);
    return true;
}();

}  // namespace

Qor_Ek1::Qor_Ek1DmxUniverse::Qor_Ek1DmxUniverse(Qor_Ek1* device)
    : Qor_Object("Qor_Ek1Net::Qor_Ek1DmxUniverse"),
      Qor_OrbNetDmxUniverse(0, device, kUniverseInfo),
      _ek1(device) {}

bool Qor_Ek1::Qor_Ek1DmxUniverse::isIoModeSupported(Qor_IoMode mode) const {
    if (mode == IoMode_Input || mode == IoMode_EventInput) return false;
    return Qor_DmxUniverse::isIoModeSupported(mode);
}

bool Qor_Ek1::Qor_Ek1DmxUniverse::sendDmx(const Qor_DmxSecuredBuffer& buffer) {
    Qor_MutexLocker locker(_ek1);
    if (!_ek1->checkAll(false, false)) return false;
    uint32_t frameSize = 0;
    if (!preDmxSend(frameSize)) return false;
    uint8_t values[DmxChannelCount];
    const uint32_t count = std::min<uint32_t>(
        {getChannelsCount(), buffer.getSize(), static_cast<uint32_t>(DmxChannelCount)});
    buffer.copyTo(values, count);
    const KemSequencedDmx datagram(NetDevice_Ek1, KemSequencedDmx::takeSequence(_sequence),
                                   static_cast<uint16_t>(count), values, count);
    return datagramSent(_ek1->sendUdp(&datagram, sizeof(datagram)));
}

bool Qor_Ek1::Qor_Ek1DmxUniverse::receiveDmx(Qor_DmxSecuredBuffer&) {
    QOR_SET_ERROR(Qor_Error_UsageError, std::string());
    return false;
}

Qor_Ek1::Qor_Ek1(const Qor_HostAddress& address, const Qor_HostAddress& localAddress,
                 Qor_OrbNetBus* bus, const DeviceInfo4& info)
    : Qor_Object("Qor_Ek1"),
      Qor_OrbEthernetInterface(this),
      Qor_OrbNetDevice(address, localAddress, 0, bus, new Qor_OrbNetTestInterface(this)) {
    _readTimer.reset();
    updateDeviceInfo(info);
    setConfigDirty();
}

void Qor_Ek1::setConfigDirty() {
    _recordLoaded = false;
    Qor_OrbNetDevice::setConfigDirty();
}

bool Qor_Ek1::isSameDeviceAdapter(NetDeviceType type, const DeviceInfo4& record) const {
    return record.serialNumber + SerialOffset == getSerialNumber() &&
           type == getOrbNetDeviceType() && record.adapterId == getNetworkAdapterIdByte();
}

Qor_Ek1::~Qor_Ek1() { deleteDmxUniverses(); }

Qor_OrbNetDevice* Qor_Ek1::createDiscovered(NetDeviceType, const Qor_HostAddress& address,
                                            const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                            const DeviceInfo4& record) {
    return new (std::nothrow) Qor_Ek1(address, mask, bus, record);
}

bool Qor_Ek1::pNotSupported() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

int64_t Qor_Ek1::getLibraryFirmwareDate(Qor_FirmwareChannel) const {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return 0;
}

void Qor_Ek1::pUpdateDeviceInfo(const DeviceInfo4& record) {
    _memorySize = uint64_t(record.memorySizeKiB) * PageSize;
    pSetSerialNumber(record.serialNumber + SerialOffset);
    pSetHwProductCode(10);
    pSetHeaderWord(0);
    {
        Qor_MutexLocker name(_nameLock);
        std::memcpy(_name, record.name, sizeof(_name));
    }
    // A password set here and not stored yet stays until it is stored.
    if (!_passwordPending) std::memcpy(_password, record.password, sizeof(_password));
    pSetFirmwareVersion(Qor_decimalToBcdFirmwareVersion(record.firmwareVersion));
    _busy = record.busy;
    _discoveryReceived = true;
}

bool Qor_Ek1::pOpenCommunication(bool full) {
    Qor_Thread::msleep(100);
    // The device calls back to port 2430 only. The listing check (not full) needs no link,
    // so a device stays listed while another program holds the port.
    if (full && (!_bus || _bus->getUsedTcpPort() != HostTcpPort)) return pNotSupported();
    // Every open reads the record afresh.
    if (full) setConfigDirty();
    const bool opened = Qor_OrbNetDevice::pOpenCommunication(full);
    Qor_Thread::msleep(100);
    return opened;
}

bool Qor_Ek1::initialize(bool full) {
    Qor_Thread::msleep(100);
    if (!Qor_OrbNetDevice::initialize(full)) return false;
    if (!isConfigUpToDate(full)) return false;
    Qor_Thread::msleep(100);
    return !full || setDmxIoMode();
}

// A closed Ek1 offers only its base's interfaces.
const Qor_Ek1::Table::Row Qor_Ek1::Interfaces[] = {
    Table::as<Qor_DmxIoInterface>(Qor_InterfaceType_DmxIo),
    Table::as<Qor_DmxComputedStandAloneInterface>(Qor_InterfaceType_DmxComputedStandAlone),
    Table::as<Qor_RtcInterface>(Qor_InterfaceType_Rtc),
};

bool Qor_Ek1::isInterfaceSupported(Qor_InterfaceType type) const {
    return Table::isSupported<Qor_OrbNetDevice>(Interfaces, *this, type);
}

Qor_Interface* Qor_Ek1::getInterface(Qor_InterfaceType type) {
    return Table::getSupported<Qor_OrbNetDevice>(Interfaces, *this, type);
}

Qor_DmxUniverse* Qor_Ek1::buildDmxUniverse(uint32_t index) {
    return pBuildDmxUniverse(index, {.record = RecordCheck::None},
                             [&] { return new (std::nothrow) Qor_Ek1DmxUniverse(this); });
}

void Qor_Ek1::declareSettings() {
    addSettingItem(new Qor_SettingItem(SUID_Name, this, "Miscellaneous", "Name", std::string(),
                                       Qor_Variant::VT_Qor_String));
    addSettingItem(new Qor_SettingItem(SUID_Password, this, "Miscellaneous", "Password",
                                       std::string(), Qor_Variant::VT_Qor_String));
}

void Qor_Ek1::getSettingValue(uint32_t id, Qor_Variant& value) {
    if (id == SUID_Name) value = Qor_Variant(getName());
    if (id == SUID_Password) value = Qor_Variant(getPassword());
}

bool Qor_Ek1::setSettingValue(uint32_t id, const Qor_Variant& value) {
    if (id == SUID_Name) setName(value.toString());
    if (id == SUID_Password) setPassword(value.toString());
    setConfigDirty();
    return true;
}

void Qor_Ek1::setPassword(const std::string& password) {
    Qor_MutexLocker locker(this);
    Qor_OrbDevice::setPassword(password);
    _passwordPending = true;
}

std::string Qor_Ek1::getPassword() const {
    const_cast<Qor_Ek1*>(this)->isConfigUpToDate(true);
    return Qor_OrbDevice::getPassword();
}

bool Qor_Ek1::storeSettings(bool) {
    Qor_MutexLocker locker(this);
    uint8_t record[RecordSize];
    if (!readRawConfig(record, RecordSize)) return false;
    {
        Qor_MutexLocker name(_nameLock);
        std::memcpy(record + AtName, _name, sizeof(_name));
    }
    std::memcpy(record + AtPassword, _password, sizeof(_password));
    if (!writeRawConfig(record, RecordSize)) return false;
    std::memcpy(_record, record, RecordSize);
    _passwordPending = false;
    return true;
}

bool Qor_Ek1::sendAlive() {
    // The alive job must not wait for the device: its holder may be stopping that job.
    Qor_MutexTryLocker device(*this);
    if (!device.locked()) {
        QOR_SET_ERROR(Qor_Error_TryAgain, std::string());
        return false;
    }
    if (!checkAll(false, false)) return false;
    pFrame(OpAliveFrame);
    return pSendFrame();
}
