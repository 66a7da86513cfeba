#include "OrbDevices/OrbNet/Drune3/Qor_Drune3ANet.h"

#include <cstring>
#include <new>

#include "ObjectModel/Qor_INTERFACE.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetOldFileManagerInterface.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetTestInterface.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "Ressources/Qor_Ressources.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

const Qor_DmxUniverse::DongleInfo kUniverseInfo = {512, true, true, true};

// The bus builds this model for family 3, discovered or added by hand.
[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbNetBus::registerModel(Qor_OrbNetConstant::NetDevice_Drune3A,
                                 &Qor_Drune3ANet::createDiscovered, &Qor_Drune3ANet::createManual);
    return true;
}();

}  // namespace

Qor_Drune3ANet::Universe::Universe(uint32_t index, Qor_Drune3ANet* device)
    : Qor_Object("Qor_Drune3ANet::Universe"),
      Qor_OrbNetCryptDmxUniverse(index, device, static_cast<Qor_OrbNetEccAesCryptography*>(device),
                                 kUniverseInfo),
      _drune(device) {}

bool Qor_Drune3ANet::Universe::isIoModeSupported(Qor_IoMode mode) const {
    if (mode == IoMode_Rdm && !_drune->pAtLeast(FirmwareRdm)) return false;
    return Qor_OrbNetCryptDmxUniverse::isIoModeSupported(mode);
}

Qor_Drune3ANet::PlainUniverse::PlainUniverse(uint32_t index, Qor_Drune3ANet* device)
    : Qor_Object("Qor_Drune3ANet::PlainUniverse"),
      Qor_OrbNetDmxUniverse(index, device, kUniverseInfo) {}

Qor_Drune3ANet::Qor_Drune3ANet(const Qor_HostAddress& deviceAddress, const Qor_HostAddress& mask,
                               Qor_OrbNetBus* bus, const DeviceInfo4& info)
    : Qor_Drune3ANet(Qor_OrbNetDevicePlace::discovered(deviceAddress, mask, info.directPort), bus,
                     info) {}

Qor_Drune3ANet::Qor_Drune3ANet(const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
                               Qor_OrbNetBus* bus, const DeviceInfo4& info)
    : Qor_Drune3ANet(Qor_OrbNetDevicePlace::byHand(reference), bus, info) {}

Qor_Drune3ANet::Qor_Drune3ANet(const Qor_OrbNetDevicePlace& place, Qor_OrbNetBus* bus,
                               const DeviceInfo4& info)
    : Qor_Object("Qor_Drune3ANet"),
      Qor_OrbEthernetInterface(this),
      Qor_SsaSpecificationTemplate<Qor_Drune3A>(this),
      Qor_OrbRtc(this),
      Qor_OrbNetRtc(this),
      Qor_OrbInternetInterface(this),
      Qor_FirmwareChannelModel(place, bus, new Qor_OrbNetTestInterface(this)),
      Qor_OrbNetSsaDevice(this),
      Qor_SsaForFileManagerDevices(this),
      Qor_XsaDevice<Qor_DmxSampledStandAloneInterface>(this),
      Qor_OrbNetEccAesCryptography(this, Aes256),
      Qor_Drune3ANetRemoteControl(this),
      Qor_OrbNetFileFirmware(this),
      Qor_OrbNetInternet(this),
      Qor_OrbNetCloud(this) {
    updateDeviceInfo(info);
}

// The store talks to the device while it goes: it goes first.
Qor_Drune3ANet::~Qor_Drune3ANet() {
    if (isRemoteControlStarted()) stopRemoteControlling(Qor_Error_NoError);
    setFileManagerInterface({});
    _files.reset();
    deleteDmxUniverses();
}

Qor_OrbNetDevice* Qor_Drune3ANet::createDiscovered(NetDeviceType, const Qor_HostAddress& address,
                                                   const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                                   const DeviceInfo4& record) {
    return new (std::nothrow) Qor_Drune3ANet(address, mask, bus, record);
}

Qor_OrbNetDevice* Qor_Drune3ANet::createManual(
    NetDeviceType, const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
    Qor_OrbNetBus* bus, const DeviceInfo4& record) {
    return new (std::nothrow) Qor_Drune3ANet(reference, bus, record);
}

std::string Qor_Drune3ANet::getSVG() const {
    static const std::string picture = [] {
        Qor_Ressources* store = Qor_Ressources::getInstance();
        return store ? store->readStringRessource("images.xrc", "DRUNE3.svg") : std::string();
    }();
    return picture;
}

uint32_t Qor_Drune3ANet::sizeOfPoolReply() const {
    if (!pAtLeast(FirmwareBackward)) return 51;
    return pAtLeast(FirmwareLink) ? 58 : 56;
}

uint32_t Qor_Drune3ANet::getDmxInfoReplySize() const {
    return pAtLeast(FirmwareRdm) ? Qor_OrbNetDevice::getDmxInfoReplySize() : 42;
}

bool Qor_Drune3ANet::orbNetTcpPing(uint32_t timeOutMs, uint64_t* responseTime) {
    if (!pAtLeast(FirmwareRdm)) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    return Qor_OrbNetDevice::orbNetTcpPing(timeOutMs, responseTime);
}

void Qor_Drune3ANet::dispatchUdpDatagram(const std::vector<uint8_t>& datagram,
                                         const Qor_HostAddress& sender) {
    if (sender != Qor_OrbNetDevice::getLocalNetworkAddress()) return;
    if (datagram.size() < KemIdSize + 2 || std::memcmp(datagram.data(), getKemID(), KemIdSize) != 0)
        return;
    const uint16_t opCode = static_cast<uint16_t>(datagram[8] | (datagram[9] << 8));
    if (opCode == OpRemoteDatagram) return onRemoteControlDatagramReceived(datagram, sender);
    Qor_OrbNetDevice::dispatchUdpDatagram(datagram, sender);
}

const Qor_Drune3ANet::Table::Row Qor_Drune3ANet::Interfaces[] = {
    Table::as<Qor_DmxIoInterface>(Qor_InterfaceType_DmxIo),
    Table::as<Qor_DmxSampledStandAloneInterface>(Qor_InterfaceType_DmxComputedStandAlone),
    Table::as<Qor_DmxSampledStandAloneInterface>(Qor_InterfaceType_DmxSampledStandAlone),
    Table::as<Qor_RtcInterface>(Qor_InterfaceType_Rtc),
    Table::fileManager(),
    {Qor_InterfaceType_OrbFatFsFileManager,
     [](Qor_Drune3ANet& d) -> Qor_Interface* {
         return d.pAtLeast(FirmwareFat) ? d.fileManagerDefaultInterface() : nullptr;
     },
     [](const Qor_Drune3ANet& d) { return d.isOpen() && d.pAtLeast(FirmwareFat); }},
    Table::nsa(),
    Table::as<Qor_FirmwareManagementInterface>(Qor_InterfaceType_FirmwareManagement,
                                               &Table::always),
    Table::as<Qor_RemoteControlInterface>(
        Qor_InterfaceType_RemoteControl,
        [](const Qor_Drune3ANet& d) { return d.pAtLeast(FirmwareLink); }),
    Table::as<Qor_InternetInterface>(
        Qor_InterfaceType_Internet,
        [](const Qor_Drune3ANet& d) { return d.isCommunicationOpen() && d.pAtLeast(FirmwareFat); }),
};

bool Qor_Drune3ANet::isInterfaceSupported(Qor_InterfaceType type) const {
    return Table::isSupported<Qor_OrbNetDevice>(Interfaces, *this, type);
}

Qor_Interface* Qor_Drune3ANet::getInterface(Qor_InterfaceType type) {
    return Table::get<Qor_OrbNetDevice>(Interfaces, *this, type);
}

bool Qor_Drune3ANet::initialize(bool full) {
    if (!Qor_OrbNetDevice::initialize(full)) return false;
    if (full) {
        if (!sendMasterVersion()) return false;
        setConfigDirty();
    }
    if (!isConfigUpToDate(full)) return false;
    if (!full) return true;
    if (!setDmxIoMode()) return false;
    if (!pAtLeast(FirmwareLink)) return true;
    // A device keyed without the model's key would get DMX it cannot read: the open fails.
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    if (!initCryptography()) {
        if (Qor_Object::getLastError() == Qor_Error_NoError)
            QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "link key not agreed");
        return false;
    }
    return true;
}

bool Qor_Drune3ANet::isConfigUpToDate(bool force) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    // No discovery reply is applied while the record is reloaded.
    Qor_MutexLocker info(_infoLock);
    if (static_cast<const Qor_OrbDevice*>(this)->isConfigUpToDate(false) ||
        pKeepsChangesAwaitingStore())
        return true;
    // Firmware before 2.00 reads its record only through the discovery poll.
    if (!pAtLeast(FirmwareLink) || (!force && !isManual() && !hasTcpSocket()))
        return updateConfigUdp();
    if (hasTcpSocket()) return pUpdateConfigTcp();
    QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
    return false;
}

// The record is as long as the firmware's generation; the rest keeps the defaults.
bool Qor_Drune3ANet::pUpdateConfigTcp() {
    DeviceInfo4 info{};
    if (!pReadDeviceInfoTcp(info)) return false;
    GeneralConf record = DefaultConfiguration;
    if (!readRawConfig(reinterpret_cast<uint8_t*>(&record), getRecordSizeForFirmware()))
        return false;
    initMemberFromConfiguration(record);
    pUpdateDeviceInfo(info);
    _configUpToDate = true;
    return true;
}

bool Qor_Drune3ANet::initMemberFromConfiguration(const GeneralConf& record) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    _memorySize = record.showMemorySize;
    _configuration = record;
    return Qor_OrbDevice::initMemberFromConfiguration<GeneralConf>(record);
}

bool Qor_Drune3ANet::getRawConfiguration(std::vector<uint8_t>&) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

// Below 2.10 the device reports no IP configuration fields.
bool Qor_Drune3ANet::getIpConfUsedField(uint32_t adapter, bool& hasEthernetEnabled,
                                        bool& hasDhcpEnable, bool& hasGateway,
                                        uint32_t& dnsServerCount) {
    if (pAtLeast(FirmwareFat))
        return Qor_OrbNetDevice::getIpConfUsedField(adapter, hasEthernetEnabled, hasDhcpEnable,
                                                    hasGateway, dnsServerCount);
    hasEthernetEnabled = hasDhcpEnable = hasGateway = false;
    dnsServerCount = 0;
    return true;
}

bool Qor_Drune3ANet::getIpConf(uint32_t adapter, bool& ethernetEnabled, bool& dhcpEnabled,
                               Qor_HostAddress& address, Qor_HostAddress& mask,
                               Qor_HostAddress& gateway, std::vector<uint8_t>& mac,
                               std::list<Qor_HostAddress>& dnsServers) {
    if (!pAtLeast(FirmwareFat)) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    return Qor_OrbNetDevice::getIpConf(adapter, ethernetEnabled, dhcpEnabled, address, mask,
                                       gateway, mac, dnsServers);
}

Qor_DmxUniverse* Qor_Drune3ANet::buildDmxUniverse(uint32_t index) {
    return pBuildDmxUniverse(index, {.count = UniverseCount, .record = RecordCheck::None},
                             [&]() -> Qor_DmxUniverse* {
                                 if (!pAtLeast(FirmwareLink))
                                     return new (std::nothrow) PlainUniverse(index, this);
                                 return new (std::nothrow) Universe(index, this);
                             });
}

bool Qor_Drune3ANet::canRestart() { return getDeviceFirmwareDate() > RestartFirmwareDate; }

bool Qor_Drune3ANet::pRestart(bool flag, bool reload) {
    if (!canRestart()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    return Qor_OrbNetDevice::pRestart(flag, reload);
}

bool Qor_Drune3ANet::pSetMode(Mode mode) {
    if (mode == getMode()) return true;
    // Older firmware goes from live DMX to stand-alone only through a restart.
    if (getMode() == Mode_DmxInOut && mode == Mode_StandAlone && !pAtLeast(FirmwareFat) &&
        !pRestart(false, true))
        return false;
    return Qor_OrbNetDevice::pSetMode(mode);
}

void Qor_Drune3ANet::pUpdateDeviceInfo(const DeviceInfo4& record) {
    ssa_pUpdateDeviceInfo(record);
    Qor_OrbNetDevice::pUpdateDeviceInfo(record);
}

bool Qor_Drune3ANet::updateFirmware(Qor_FirmwareChannel channel) {
    if (!canUpdateFirmware()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "the device's firmware cannot be updated");
        return false;
    }
    return Qor_OrbNetFileFirmware::updateFirmware(channel);
}

bool Qor_Drune3ANet::performStaticTest() {
    return reportStaticChecks(
        {{"TestingFirmwareVersion >= StableFirmwareVersion",
          Firmware::version(Qor_FirmwareChannel_Testing) >= StableFirmwareVersion},
         {"StableFirmwareVersion >= FirmwareVersionMin",
          StableFirmwareVersion >= FirmwareVersionMin}});
}

std::vector<Qor_FileManagerInterface*> Qor_Drune3ANet::pFileManagerInterfaceFactory() {
    // The previous open's store is no longer listed (the close cleared the list).
    if (pAtLeast(FirmwareFat)) {
        _files.reset(new (std::nothrow) Qor_OrbFatFsFileManagerInterface(this, 0, false));
    } else {
        const bool current = pAtLeast(FirmwareLink);
        _files.reset(new (std::nothrow) Qor_OrbNetOldFileManagerInterface(
            !current, current, current, static_cast<Qor_OrbNetSsaDevice*>(this),
            static_cast<Qor_OrbNetDevice*>(this)));
    }
    if (!_files) return {};
    return {_files.get()};
}

bool Qor_Drune3ANet::pNotCarried() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}
