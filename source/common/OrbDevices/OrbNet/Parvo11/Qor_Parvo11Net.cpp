#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11Net.h"

#include <cstring>
#include <new>

#include "Interfaces/Qor_IoPortInterface.h"
#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDeviceTemplates.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiterRemover.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

constexpr uint16_t OpZoneStatus = 37;

#pragma pack(push, 1)
struct CurrentIpReply {
    Qor_OrbNetConstant::StampedHeader header;
    uint32_t status;
    uint8_t address[4];
    uint8_t mask[4];
    uint8_t gateway[4];
    uint8_t dns[4];
};
#pragma pack(pop)
static_assert(sizeof(CurrentIpReply) == 38);

Qor_HostAddress addressOf(const uint8_t bytes[4]) {
    return Qor_HostAddress(bytes[0], bytes[1], bytes[2], bytes[3]);
}

}  // namespace

Qor_Parvo11Net::Qor_Parvo11_DmxCryptUniverse::Qor_Parvo11_DmxCryptUniverse(
    uint32_t index, Qor_OrbNetDevice* device, Qor_OrbCryptography* cipher, const DongleInfo& info)
    : Qor_Object("Qor_Parvo11Net::Qor_Parvo11_DmxCryptUniverse"),
      Qor_OrbNetCryptDmxUniverse(index, device, cipher, info) {}

std::set<Qor_DmxUniverse::Qor_IoGender> Qor_Parvo11Net::Qor_Parvo11_DmxCryptUniverse::getIoGenders()
    const {
    return {IoGender_XlrFemale};
}

// A discovered device is reached on the record's port like a hand-added one.
Qor_Parvo11Net::Qor_Parvo11Net(const Qor_OrbNetDevicePlace& place, Qor_OrbNetBus* bus,
                               const DeviceInfo4& info)
    : Qor_OrbNetZuvDevice(place, bus),
      Qor_NsaForFileManagerDevices(this),
      Qor_OrbNetNsaDevice(this),
      Qor_OrbNetEccAesCryptography(this, Aes128),
      Qor_OrbNetNsaRemoteControl(this),
      Qor_OrbNetFileFirmware(this, true),
      Qor_OrbNetInternet(this),
      Qor_MultiDriveInterface(this),
      Qor_OrbNetCloud(this) {
    if (!place.manual) pSwitchToDirectConnection(info.directPort);
}

// The card's store talks to the device while it goes: it goes first.
Qor_Parvo11Net::~Qor_Parvo11Net() {
    setFileManagerInterface({});
    _card.reset();
}

// A discovered device is reached like a hand-added one: the library connects to the
// record's port and logs in as "software" with the user's credential.
void Qor_Parvo11Net::pSwitchToDirectConnection(uint16_t port) {
    _manual = true;
    _directPort = port;
    _reference = Qor_OrbNetBusConfiguration::ManualDeviceReference(getLocalNetworkAddress(), port,
                                                                   Login, std::string());
}

// Offered while the command channel is up.
const Qor_Parvo11Net::Table::Row Qor_Parvo11Net::Interfaces[] = {
    Table::as<Qor_DmxIoInterface>(Qor_InterfaceType_DmxIo, &Qor_Parvo11Net::pReachable),
    {Qor_InterfaceType_IoPort, [](Qor_Parvo11Net& d) -> Qor_Interface* { return d.pIoPort(); },
     &Qor_Parvo11Net::pReachable},
    Table::as<Qor_NsaInterface>(Qor_InterfaceType_DmxComputedStandAlone,
                                &Qor_Parvo11Net::pReachable),
    Table::as<Qor_NsaInterface>(Qor_InterfaceType_Nsa, &Qor_Parvo11Net::pReachable),
    Table::as<Qor_RtcInterface>(Qor_InterfaceType_Rtc, &Qor_Parvo11Net::pReachable),
    Table::fileManager(Qor_InterfaceType_FileManager, &Qor_Parvo11Net::pReachable),
    Table::as<Qor_InternetInterface>(Qor_InterfaceType_Internet, &Qor_Parvo11Net::pReachable),
    {Qor_InterfaceType_OrbFatFsFileManager,
     [](Qor_Parvo11Net& d) -> Qor_Interface* {
         return dynamic_cast<Qor_OrbFatFsFileManagerInterface*>(d.fileManagerDefaultInterface());
     },
     &Qor_Parvo11Net::pReachable},
    Table::as<Qor_MultiDriveInterface>(Qor_InterfaceType_MultiDrive, &Qor_Parvo11Net::pReachable),
    Table::as<Qor_FirmwareManagementInterface>(Qor_InterfaceType_FirmwareManagement,
                                               &Table::always),
    Table::as<Qor_RemoteControlInterface>(Qor_InterfaceType_RemoteControl, &Table::always),
};

bool Qor_Parvo11Net::isInterfaceSupported(Qor_InterfaceType type) const {
    return Table::isSupported<Qor_OrbNetZuvDevice>(Interfaces, *this, type);
}

Qor_Interface* Qor_Parvo11Net::getInterface(Qor_InterfaceType type) {
    return Table::getSupported<Qor_OrbNetZuvDevice>(Interfaces, *this, type);
}

bool Qor_Parvo11Net::initialize(bool full) {
    if (!Qor_OrbNetZuvDevice::initialize(full)) return false;
    if (full) {
        if (!sendMasterVersion()) return false;
        setConfigDirty();
    }
    if (!isConfigUpToDate(full)) return false;
    if (!full) return true;
    if (!setDmxIoMode()) return false;
    // Without the agreed key the device could not read a frame: the open fails.
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    if (initCryptography()) return true;
    if (Qor_Object::getLastError() == Qor_Error_NoError)
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "link key not agreed");
    return false;
}

bool Qor_Parvo11Net::isConfigUpToDate(bool) {
    Qor_MutexLocker locker(this);
    Qor_MutexLocker info(_infoLock);
    if (_configUpToDate || pKeepsChangesAwaitingStore()) return true;
    if (!hasTcpSocket()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    if (!pUpdateConfigTcp()) return false;
    return _configUpToDate;
}

bool Qor_Parvo11Net::pUpdateConfigTcp() {
    Qor_Parvo11::Configuration_100 record{};
    if (!tUpdateConfigTcp(record)) return false;
    return initMemberFromConfiguration(record);
}

bool Qor_Parvo11Net::initMemberFromConfiguration(const Qor_Parvo11::Configuration_100& record) {
    Qor_MutexLocker locker(this);
    _memorySize = record.showMemorySize;
    _configuration = record;
    return Qor_OrbDevice::initMemberFromConfiguration<Qor_Parvo11::Configuration_100>(record);
}

// The show memory size from every record applied, then the identity.
void Qor_Parvo11Net::pUpdateDeviceInfo(const DeviceInfo4& record) {
    nsa_pUpdateDeviceInfo(record);
    Qor_OrbNetZuvDevice::pUpdateDeviceInfo(record);
}

void Qor_Parvo11Net::dispatchUdpDatagram(const std::vector<uint8_t>& datagram,
                                         const Qor_HostAddress& sender) {
    // Only the device's own datagrams, and only whole headers.
    if (datagram.size() < KemIdSize + 2 || sender != getLocalNetworkAddress()) return;
    uint16_t opCode = 0;
    std::memcpy(&opCode, datagram.data() + KemIdSize, sizeof(opCode));
    if (opCode == OpZoneStatus) return onRemoteControlDatagramReceived(datagram, sender);
    Qor_OrbNetZuvDevice::dispatchUdpDatagram(datagram, sender);
}

bool Qor_Parvo11Net::getRawConfiguration(std::vector<uint8_t>&) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_Parvo11Net::updateAllFirmwares(Qor_FirmwareChannel channel, bool force) {
    if (getDeviceFirmwareVersion() <= OldKeysFirmwareVersion &&
        getLibraryFirmareVersion(channel) > OldKeysFirmwareVersion) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported,
                      "You can't update by ethernet for this firmware version");
        return false;
    }
    return Qor_Parvo11::updateAllFirmwares(channel, force);
}

bool Qor_Parvo11Net::isModuleVersionSupported(uint8_t module) const {
    return getDeviceFirmwareVersion() > ModuleVersionFirmware && module < 5;
}

std::vector<Qor_FileManagerInterface*> Qor_Parvo11Net::pFileManagerInterfaceFactory() {
    // The previous open's store is no longer listed (the close cleared the list).
    _card.reset(new (std::nothrow) Qor_OrbFatFsFileManagerInterface(this, 0, false));
    if (!_card) return {};
    return {_card.get()};
}

Qor_DmxUniverse* Qor_Parvo11Net::buildDmxUniverse(uint32_t index) {
    return pBuildDmxUniverse(index, {.count = getUniversesCount(), .record = RecordCheck::None},
                             [&] {
                                 auto* universe = new (std::nothrow) Qor_Parvo11_DmxCryptUniverse(
                                     index, this, static_cast<Qor_OrbNetEccAesCryptography*>(this),
                                     Qor_Parvo11::getUniverseInfo(index));
                                 if (universe) universe->startAsOutput();
                                 return universe;
                             });
}

bool Qor_Parvo11Net::getMac(std::vector<uint8_t>& mac) {
    Qor_MutexLocker locker(this);
    mac.assign(_configuration.mac, _configuration.mac + sizeof(_configuration.mac));
    return true;
}

bool Qor_Parvo11Net::getMac(uint32_t adapter, std::vector<uint8_t>& mac) {
    if (adapter != 0) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    return getMac(mac);
}

bool Qor_Parvo11Net::dnsDummyQuery() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_Parvo11Net::getCurrentIpConf(uint32_t adapter, bool& enabled, bool& dhcp,
                                      Qor_HostAddress& address, Qor_HostAddress& mask,
                                      Qor_HostAddress& gateway, std::vector<uint8_t>&,
                                      std::list<Qor_HostAddress>& dns) {
    if (adapter != 0) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    Qor_MutexLocker locker(this);
    if (!checkAll(false, false)) return false;
    // Without the channel nothing is sent (63).
    Qor_TcpSocket* socket = takeTcpChannel();
    if (!socket) return false;
    const StampedHeader request(getOrbNetDeviceType(), OpGetCurrentIpConfiguration, getStamp());
    std::vector<uint8_t> bytes;
    const bool answered = exchangeStatusRequest(socket, request, sizeof(request), bytes);
    stopTcpCommunication();
    if (!answered) return false;
    CurrentIpReply reply;
    if (!readPacket(bytes.data(), bytes.size(), reply)) return false;
    enabled = _configuration.ethernetEnabled != 0;
    dhcp = _configuration.dhcp != 0;
    address = addressOf(reply.address);
    mask = addressOf(reply.mask);
    gateway = addressOf(reply.gateway);
    dns.push_back(addressOf(reply.dns));
    return true;
}

Qor_WString Qor_Parvo11Net::getDriveName(uint64_t) const { return Qor_WString(L"SdCard"); }

void Qor_Parvo11Net::pClose(Qor_DeviceState finalState, Qor_ErrorCode error) {
    Qor_OrbNetZuvDevice::pClose(finalState, error);
}

bool Qor_Parvo11Net::pRestart(bool showAsHotPlug, bool reload) {
    return Qor_OrbNetZuvDevice::pRestart(showAsHotPlug, reload);
}

void Qor_Parvo11Net::pAboutToBeDestroyed() {
    Qor_OrbNetZuvDevice::pAboutToBeDestroyed();
    aboutToBeDestroyed();  // stops remote controlling while it runs
}

bool Qor_Parvo11Net::pHandleUnsolicitedFrame(uint16_t opCode, const uint8_t* frame, size_t size) {
    if (opCode != OpIoInputEvent)
        return Qor_OrbNetZuvDevice::pHandleUnsolicitedFrame(opCode, frame, size);
    return pTakeIoState(frame, size);
}
