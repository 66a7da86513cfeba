#include "OrbDevices/OrbNet/Parvo10/Qor_Parvo10ANet.h"

#include <iomanip>
#include <new>

#include "Cryptography/Qor_Secrets.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDeviceTemplates.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "Ressources/Qor_Ressources.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_StaticTest.h"

namespace {

const Qor_DmxUniverse::DongleInfo kUniverseInfo = {512, true, true, true};

// The bus builds this model for type 6, discovered or added by hand.
[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbNetBus::registerModel(Qor_OrbNetConstant::NetDevice_Parvo10A,
                                 &Qor_Parvo10ANet::createDiscovered,
                                 &Qor_Parvo10ANet::createManual);
    return true;
}();

}  // namespace

Qor_Parvo10ANet::Qor_Parvo10CryptDmxUniverse::Qor_Parvo10CryptDmxUniverse(uint32_t index,
                                                                          Qor_Parvo10ANet* device)
    : Qor_Object("Qor_Parvo10ANet::Qor_Parvo10CryptDmxUniverse"),
      Qor_OrbNetCryptDmxUniverse(index, device, static_cast<Qor_OrbNetEccAesCryptography*>(device),
                                 kUniverseInfo),
      _parvo(device) {
    if (!_parvo->pFirmwareAtLeast(InputFirmware)) pStoreIoMode(IoMode_Output);
}

bool Qor_Parvo10ANet::Qor_Parvo10CryptDmxUniverse::isIoModeSupported(Qor_IoMode mode) const {
    if (mode == IoMode_Input && !_parvo->pFirmwareAtLeast(InputFirmware)) return false;
    if (mode == IoMode_EventInput && !_parvo->pFirmwareAtLeast(InputFirmware)) return false;
    if (mode == IoMode_Rdm && !_parvo->pFirmwareAtLeast(WifiFirmware)) return false;
    return Qor_OrbNetCryptDmxUniverse::isIoModeSupported(mode);
}

bool Qor_Parvo10ANet::Qor_Parvo10CryptDmxUniverse::setIoMode(Qor_IoMode mode) {
    if (!_parvo->pFirmwareAtLeast(InputFirmware)) return mode == IoMode_Output;
    return Qor_OrbNetCryptDmxUniverse::setIoMode(mode);
}

bool Qor_Parvo10ANet::Qor_Parvo10CryptDmxUniverse::isDmxSelfTestSupported() {
    return _parvo->pFirmwareAtLeast(SelfTestFirmware);
}

Qor_Parvo10ANet::Qor_Parvo10ANet(const Qor_HostAddress& deviceAddress, const Qor_HostAddress& mask,
                                 Qor_OrbNetBus* bus, const DeviceInfo4& info)
    : Qor_Parvo10ANet(Qor_OrbNetDevicePlace::discovered(deviceAddress, mask, info.directPort), bus,
                      info) {
    // Reached like a hand-added device: the library connects to the record's port.
    _manual = true;
    _directPort = info.directPort;
    _reference = Qor_OrbNetBusConfiguration::ManualDeviceReference(
        Qor_OrbNetDevice::getLocalNetworkAddress(), info.directPort, Login, std::string());
}

Qor_Parvo10ANet::Qor_Parvo10ANet(const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
                                 Qor_OrbNetBus* bus, const DeviceInfo4& info)
    : Qor_Parvo10ANet(Qor_OrbNetDevicePlace::byHand(reference), bus, info) {}

Qor_Parvo10ANet::Qor_Parvo10ANet(const Qor_OrbNetDevicePlace& place, Qor_OrbNetBus* bus,
                                 const DeviceInfo4& info)
    : Qor_Object("Qor_Parvo10A"),
      Qor_OrbRtc(this),
      Qor_OrbEthernetInterface(this),
      Qor_FirmwareChannelModel(place, bus),
      Qor_OrbInternetInterface(this),
      Qor_OrbNetAt(this),
      Qor_WifiEsp82xx(this, static_cast<Qor_OrbNetAt*>(this), this),
      Qor_OrbNetEsp82xx(this, static_cast<Qor_OrbNetAt*>(this)),
      Qor_OrbNetRtc(this),
      Qor_OrbNetWifiEthernet(this, WifiFirmware),
      Qor_OrbNetCsaDevice(this),
      Qor_OrbNetEccAesCryptography(this, Aes256),
      Qor_OrbNetCsaRemoteControl(this),
      Qor_OrbNetFlashFirmware(this),
      Qor_OrbNetCloud(this),
      Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>(this) {
    updateDeviceInfo(info);
}

Qor_Parvo10ANet::~Qor_Parvo10ANet() { deleteDmxUniverses(); }

Qor_OrbNetDevice* Qor_Parvo10ANet::createDiscovered(NetDeviceType, const Qor_HostAddress& address,
                                                    const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                                    const DeviceInfo4& record) {
    return new (std::nothrow) Qor_Parvo10ANet(address, mask, bus, record);
}

Qor_OrbNetDevice* Qor_Parvo10ANet::createManual(
    NetDeviceType, const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
    Qor_OrbNetBus* bus, const DeviceInfo4& record) {
    return new (std::nothrow) Qor_Parvo10ANet(reference, bus, record);
}

std::string Qor_Parvo10ANet::getSVG() const {
    static const std::string picture = [] {
        Qor_Ressources* store = Qor_Ressources::getInstance();
        return store ? store->readStringRessource("images.xrc", "B6.svg") : std::string();
    }();
    return picture;
}

void Qor_Parvo10ANet::getSettingValue(uint32_t id, Qor_Variant& value) {
    getTransportSettingValue(*this, id, value);
}

bool Qor_Parvo10ANet::setSettingValue(uint32_t id, const Qor_Variant& value) {
    return setTransportSettingValue(*this, id, value);
}

bool Qor_Parvo10ANet::initialize(bool full) {
    if (!Qor_OrbNetZuvDevice::initialize(full)) {
        // A device whose firmware is too old stays reachable for its update.
        if (full && Qor_Object::getLastError() == Qor_Error_Qor_FirmwareTooOld) {
            const Qor_ErrorCode error = Qor_Object::getLastError();
            if (pFirmwareAtLeast(WifiFirmware)) initWifi();
            enabledSendAlive(true);
            if (getMode() != Mode_DmxInOut) setMode(Mode_DmxInOut);
            Qor_Object::setErrorD(error, std::string());
        }
        return false;
    }
    if (full) setConfigDirty();
    if (!isConfigUpToDate(full)) {
        deInitialize();
        return false;
    }
    if (full && (!setDmxIoMode() || !initCryptography())) {
        deInitialize();
        return false;
    }
    if (pFirmwareAtLeast(WifiFirmware)) initWifi();
    return true;
}

bool Qor_Parvo10ANet::isConfigUpToDate(bool force) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (static_cast<const Qor_OrbDevice*>(this)->isConfigUpToDate(false) ||
        pKeepsChangesAwaitingStore())
        return true;
    if (!force && !isManual() && !hasTcpSocket()) return updateConfigUdp();
    if (hasTcpSocket()) return pUpdateConfigTcp();
    QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
    return false;
}

const Qor_Parvo10ANet::Table::Row Qor_Parvo10ANet::Interfaces[] = {
    Table::as<Qor_DmxIoInterface>(Qor_InterfaceType_DmxIo),
    Table::as<Qor_DmxComputedStandAloneInterface>(Qor_InterfaceType_DmxComputedStandAlone),
    Table::as<Qor_RtcInterface>(Qor_InterfaceType_Rtc),
    Table::nsa(),
    Table::as<Qor_RemoteControlInterface>(Qor_InterfaceType_RemoteControl, &Table::always),
    Table::as<Qor_FirmwareManagementInterface>(Qor_InterfaceType_FirmwareManagement,
                                               &Table::always),
    // The base's own interface, where the firmware and the base both have it.
    {Qor_InterfaceType_Internet,
     [](Qor_Parvo10ANet& d) {
         return d.Qor_OrbNetZuvDevice::getInterface(Qor_InterfaceType_Internet);
     },
     [](const Qor_Parvo10ANet& d) {
         return d.pIsCommunicationOpen() && d.pFirmwareAtLeast(InternetFirmware) &&
                d.Qor_OrbNetZuvDevice::isInterfaceSupported(Qor_InterfaceType_Internet);
     }},
    // Also while it waits for a firmware upgrade, so that the module can be updated then.
    Table::rootOf<Qor_WifiInterface>(
        Qor_InterfaceType_Wifi,
        [](const Qor_Parvo10ANet& d) {
            return (d.isOpen() || (d.getDeviceState() == Qor_DeviceState_NeedFirmwareUpgrade &&
                                   d.pIsCommunicationOpen())) &&
                   d.pFirmwareAtLeast(WifiFirmware);
        }),
    Table::as<Qor_AtInterface>(Qor_InterfaceType_At,
                               [](const Qor_Parvo10ANet& d) {
                                   return d.pIsCommunicationOpen() &&
                                          d.pFirmwareAtLeast(WifiFirmware);
                               }),
};

bool Qor_Parvo10ANet::isInterfaceSupported(Qor_InterfaceType type) const {
    return Table::isSupported<Qor_OrbNetZuvDevice>(Interfaces, *this, type);
}

Qor_Interface* Qor_Parvo10ANet::getInterface(Qor_InterfaceType type) {
    return Table::getSupported<Qor_OrbNetZuvDevice>(Interfaces, *this, type);
}

Qor_DmxUniverse* Qor_Parvo10ANet::buildDmxUniverse(uint32_t index) {
    return pBuildDmxUniverse(
        index,
        {.count = UniverseCount,
         .pastCount = Qor_Error_OutOfBoundsParameter,
         .record = RecordCheck::None},
        [&] { return new (std::nothrow) Qor_Parvo10CryptDmxUniverse(index, this); });
}

bool Qor_Parvo10ANet::getRawConfiguration(std::vector<uint8_t>&) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

// Only the device's own datagrams are taken.
void Qor_Parvo10ANet::dispatchUdpDatagram(const std::vector<uint8_t>& datagram,
                                          const Qor_HostAddress& sender) {
    if (datagram.size() < 10 || sender != Qor_OrbNetDevice::getLocalNetworkAddress()) return;
    const uint16_t opCode = static_cast<uint16_t>(datagram[8] | datagram[9] << 8);
    if (opCode == OpRemoteDatagram) {
        onRemoteControlDatagramReceived(datagram, sender);
        return;
    }
    Qor_OrbNetZuvDevice::dispatchUdpDatagram(datagram, sender);
}

void Qor_Parvo10ANet::pUpdateDeviceInfo(const DeviceInfo4& record) {
    csa_pUpdateDeviceInfo(record);
    Qor_OrbNetZuvDevice::pUpdateDeviceInfo(record);
}

void Qor_Parvo10ANet::pAboutToBeDestroyed() {
    Qor_OrbNetRemoteControl::aboutToBeDestroyed();
    Qor_OrbNetZuvDevice::pAboutToBeDestroyed();
}

bool Qor_Parvo10ANet::canUpdatePeripheral(uint32_t index) {
    if (index != 0) QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
    return false;
}

bool Qor_Parvo10ANet::needUpdatePeripheral(uint32_t index) {
    if (index != 0) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    return needUpdateEsp82xxFirmware();
}

bool Qor_Parvo10ANet::isModuleVersionSupported(uint8_t module) const {
    return pFirmwareAtLeast(InternetFirmware) && module <= 1;
}

bool Qor_Parvo10ANet::updateBootloader() {
    // Below the old-keys firmware the bootloader would not take the new image's keys.
    if (getDeviceFirmwareVersion() < OldKeysFirmwareVersion &&
        !Qor_OrbNetFlashFirmware::updateFirmware(Qor_FirmwareChannel(3)) &&
        Qor_Object::getLastError() != Qor_Error_Qor_FirmwareTooOld)
        return false;
    return Qor_OrbNetFlashFirmware::updateBootloader();
}

bool Qor_Parvo10ANet::performStaticTest() {
    return Qor_StaticTest::firmwareVersions(TestingFirmwareVersion, StableFirmwareVersion,
                                            FirmwareVersionMin);
}

bool Qor_Parvo10ANet::getMac(uint32_t adapter, std::vector<uint8_t>& mac) {
    return Qor_WifiEsp82xx::getMac(adapter, mac);
}

uint32_t Qor_Parvo10ANet::getWifiAdapterType() {
    if (getSerialNumber() > SerialOwnAdapterType) return Qor_OrbNetEsp82xx::getWifiAdapterType();
    return getWifiAdapterTypeFromSn(getSerialNumber());
}

std::string Qor_Parvo10ANet::getDefaultPassword() {
    if (getSerialNumber() < SerialOwnApPassword) return Qor_WifiInterface::getDefaultPassword();
    // The tenth generation's access-point password is a setting of the library's.
    std::vector<uint8_t> value;
    if (!Qor_Secrets::get("parvo10a.default_ap_password", value))
        return Qor_WifiInterface::getDefaultPassword();
    return std::string(value.begin(), value.end());
}

bool Qor_Parvo10ANet::esp82xxFactoryRestore() { return pAsk("") == 0 && false; }

bool Qor_Parvo10ANet::sendEvent(const std::string&, const Qor_IoEventType&, unsigned short) {
    return pAsk("") == 0 && false;
}

unsigned int Qor_Parvo10ANet::pAsk(const char* call) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported,
                  call && *call ? std::string("Please call ") + call : std::string());
    return 0;
}
