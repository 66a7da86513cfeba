#include "OrbDevices/OrbNet/Parvo7/Qor_Parvo7BNet.h"

#include <cstring>
#include <new>

#include "ObjectModel/Qor_INTERFACE.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetOldFileManagerInterface.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetTestInterface.h"
#include "OrbDevices/Parvo7/Qor_Parvo7StaticTest.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "Ressources/Qor_Ressources.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

const Qor_DmxUniverse::DongleInfo kUniverseInfo = {512, true, true, false};

// The bus builds this model for every discovery reply of type 4 from the library's load on.
[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbNetBus::registerModel(Qor_OrbNetConstant::NetDevice_Parvo7B,
                                 &Qor_Parvo7BNet::createDiscovered, nullptr);
    return true;
}();

}  // namespace

Qor_Parvo7BNet::Qor_Parvo7B_DmxUniverse::Qor_Parvo7B_DmxUniverse(uint32_t index,
                                                                 Qor_Parvo7BNet* device)
    : Qor_Object("Qor_Parvo7BNet::Qor_Parvo7DmxUniverse"),
      Qor_OrbNetCryptDmxUniverse(index, device, static_cast<Qor_OrbSimpleAesCryptography*>(device),
                                 kUniverseInfo),
      _parvo(device) {}

bool Qor_Parvo7BNet::Qor_Parvo7B_DmxUniverse::pResetFramesStatistics() {
    return Qor_DmxUniverse::pResetFramesStatistics();
}

bool Qor_Parvo7BNet::Qor_Parvo7B_DmxUniverse::resetFramesStatistics() {
    return Qor_DmxUniverse::pResetFramesStatistics();
}

bool Qor_Parvo7BNet::Qor_Parvo7B_DmxUniverse::isIoModeSupported(Qor_IoMode mode) const {
    switch (mode) {
        case IoMode_Input:
        case IoMode_EventInput:
            return _parvo->getDeviceFirmwareVersion() >= InputFirmware;
        case IoMode_Output:
            return true;
        default:
            return false;
    }
}

bool Qor_Parvo7BNet::Qor_Parvo7B_DmxUniverse::getFramesStatistics(uint64_t& frames,
                                                                  uint64_t& dropped, float& rate) {
    frames = getFramesCount();
    dropped = getDroppedFramesCount();
    rate = computeDroppedFramesRate(frames, dropped);
    return true;
}

Qor_Parvo7BNet::Qor_Parvo7BNet(const Qor_HostAddress& deviceAddress,
                               const Qor_HostAddress& localAddress, Qor_OrbNetBus* bus,
                               const DeviceInfo4& info)
    : Qor_Object("Qor_Parvo7BNet"),
      Qor_OrbEthernetInterface(this),
      Qor_SsaSpecificationTemplate<Qor_Parvo7B>(this),
      Qor_FirmwareChannelModel(deviceAddress, localAddress, 0, bus,
                               new Qor_OrbNetTestInterface(this)),
      Qor_OrbNetSsaDevice(this),
      Qor_SsaForFileManagerDevices(this),
      Qor_XsaDevice<Qor_DmxSampledStandAloneInterface>(this) {
    updateDeviceInfo(info);
}

// The store talks to the device while it goes: it goes first.
Qor_Parvo7BNet::~Qor_Parvo7BNet() {
    setFileManagerInterface({});
    _files.reset();
    deleteDmxUniverses();
}

Qor_OrbNetDevice* Qor_Parvo7BNet::createDiscovered(NetDeviceType, const Qor_HostAddress& address,
                                                   const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                                   const DeviceInfo4& record) {
    return new (std::nothrow) Qor_Parvo7BNet(address, mask, bus, record);
}

std::string Qor_Parvo7BNet::getSVG() const {
    static const std::string picture = [] {
        Qor_Ressources* store = Qor_Ressources::getInstance();
        return store ? store->readStringRessource("images.xrc", "B3.svg") : std::string();
    }();
    return picture;
}

const Qor_Parvo7BNet::Table::Row Qor_Parvo7BNet::Interfaces[] = {
    Table::as<Qor_DmxIoInterface>(Qor_InterfaceType_DmxIo),
    Table::as<Qor_DmxSampledStandAloneInterface>(Qor_InterfaceType_DmxComputedStandAlone),
    Table::as<Qor_DmxSampledStandAloneInterface>(Qor_InterfaceType_DmxSampledStandAlone),
    Table::fileManager(),
    Table::nsa(),
    Table::as<Qor_FirmwareManagementInterface>(Qor_InterfaceType_FirmwareManagement,
                                               &Table::always),
    {Qor_InterfaceType_OrbSettings, &Qor_Parvo7BNet::pRefused, &Table::never, true},
    {Qor_InterfaceType_Internet, &Qor_Parvo7BNet::pRefused, &Table::never, true},
};

bool Qor_Parvo7BNet::isInterfaceSupported(Qor_InterfaceType type) const {
    return Table::isSupported<Qor_OrbNetDevice>(Interfaces, *this, type);
}

Qor_Interface* Qor_Parvo7BNet::getInterface(Qor_InterfaceType type) {
    return Table::getSupported<Qor_OrbNetDevice>(Interfaces, *this, type);
}

// What this model does not carry (19).
Qor_Interface* Qor_Parvo7BNet::pRefused(Qor_Parvo7BNet&) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return nullptr;
}

bool Qor_Parvo7BNet::initialize(bool full) {
    if (!Qor_OrbNetDevice::initialize(full)) return false;
    if (!isConfigUpToDate(full)) return false;
    if (!full) return true;
    // Keyed at every full open: a device reached without the model's key would get DMX it
    // cannot read, so the open fails with the key's error.
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    if (!initCryptography()) {
        Qor_ErrorCode error = Qor_Object::getLastError();
        if (error == Qor_Error_NoError) error = Qor_Error_Qor_CommunicationError;
        close(Qor_DeviceState_Closed, Qor_Error_NoError);
        QOR_SET_ERROR(error, "the model's AES key is missing");
        return false;
    }
    return setDmxIoMode();
}

// The record is never read on the network.
bool Qor_Parvo7BNet::isConfigUpToDate(bool) { return true; }

Qor_DmxUniverse* Qor_Parvo7BNet::buildDmxUniverse(uint32_t index) {
    return pBuildDmxUniverse(index, {.count = UniverseCount}, [&] {
        return new (std::nothrow) Qor_Parvo7B_DmxUniverse(index, this);
    });
}

bool Qor_Parvo7BNet::initMemberFromConfiguration(const Configuration& record) {
    Qor_OrbDevice::initMemberFromConfiguration(record);
    _configurationWord = record.head.configurationWord;
    _memorySize = record.head.transportValue;
    return true;
}

std::vector<Qor_FileManagerInterface*> Qor_Parvo7BNet::pFileManagerInterfaceFactory() {
    // The previous open's store is no longer listed (the close cleared the list).
    _files.reset(new (std::nothrow) Qor_OrbNetOldFileManagerInterface(
        true, false, false, static_cast<Qor_OrbNetSsaDevice*>(this),
        static_cast<Qor_OrbNetDevice*>(this)));
    if (!_files) return {};
    return {_files.get()};
}

void Qor_Parvo7BNet::dispatchUdpDatagram(const std::vector<uint8_t>& datagram,
                                         const Qor_HostAddress& sender) {
    if (sender != Qor_OrbNetDevice::getLocalNetworkAddress()) return;
    Qor_OrbNetDevice::dispatchUdpDatagram(datagram, sender);
}

void Qor_Parvo7BNet::pUpdateDeviceInfo(const DeviceInfo4& record) {
    ssa_pUpdateDeviceInfo(record);
    Qor_OrbNetDevice::pUpdateDeviceInfo(record);
}

bool Qor_Parvo7BNet::pSetMode(Mode mode) {
    setConfigDirty();
    return pSetMode_NoReply(mode);
}

bool Qor_Parvo7BNet::updateFirmware(Qor_FirmwareChannel) {
    Qor_Debug::writeErrorLine(this, "Qor_Parvo7BNet::updateFirmware",
                              "Orb net devices don't support firmware updating");
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_Parvo7BNet::performStaticTest() {
    return Qor_parvo7StaticTest(StableFirmwareVersion, FirmwareVersionMin, __FILE__, __LINE__);
}

bool Qor_Parvo7BNet::getRawConfiguration(std::vector<uint8_t>&) { return pNotCarried(); }

bool Qor_Parvo7BNet::getIpConfUsedField(uint32_t, bool& enabled, bool& dhcp, bool& gateway,
                                        uint32_t& dnsCount) {
    enabled = dhcp = gateway = false;
    dnsCount = 0;
    return true;
}

bool Qor_Parvo7BNet::pNotCarried() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}
