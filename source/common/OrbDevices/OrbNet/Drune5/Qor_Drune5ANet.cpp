#include "OrbDevices/OrbNet/Drune5/Qor_Drune5ANet.h"

#include <chrono>
#include <cstring>
#include <new>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDeviceTemplates.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetTestInterface.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_OrbTransportSettings.h"
#include "Ressources/Qor_Ressources.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"

namespace {

// The bus builds this model for family 5, discovered or added by hand.
[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbNetBus::registerModel(Qor_OrbNetConstant::NetDevice_Drune5A,
                                 &Qor_Drune5ANet::createDiscovered, &Qor_Drune5ANet::createManual);
    return true;
}();

}  // namespace

Qor_Drune5ANet::Qor_Drune5CryptDmxUniverse::Qor_Drune5CryptDmxUniverse(uint32_t index,
                                                                       Qor_Drune5ANet* device,
                                                                       const DongleInfo& info)
    : Qor_Object("Qor_Drune5ANet::Qor_Drune5CryptDmxUniverse"),
      Qor_OrbNetCryptDmxUniverse(index, device, static_cast<Qor_OrbNetEccAesCryptography*>(device),
                                 info),
      _drune(device) {}

bool Qor_Drune5ANet::Qor_Drune5CryptDmxUniverse::receiveDmx(Qor_DmxSecuredBuffer&) {
    QOR_SET_ERROR(Qor_Error_UsageError, std::string());
    return false;
}

bool Qor_Drune5ANet::Qor_Drune5CryptDmxUniverse::isIoModeSupported(Qor_IoMode mode) const {
    if (mode == IoMode_Input || mode == IoMode_EventInput) return false;
    if (mode == IoMode_Rdm && !_drune->pAtLeast(WifiFirmware)) return false;
    return Qor_OrbNetCryptDmxUniverse::isIoModeSupported(mode);
}

bool Qor_Drune5ANet::Qor_Drune5CryptDmxUniverse::isDmxSelfTestSupported() {
    return _drune->pAtLeast(SelfTestFirmware);
}

Qor_Drune5ANet::Qor_Drune5ANet(const Qor_HostAddress& deviceAddress, const Qor_HostAddress& mask,
                               Qor_OrbNetBus* bus, const DeviceInfo4& info)
    : Qor_Drune5ANet(Qor_OrbNetDevicePlace::discovered(deviceAddress, mask, info.directPort), bus,
                     info) {
    // Reached like a hand-added device; the password is the library's credential at the open.
    _manual = true;
    _directPort = info.directPort;
    _reference = Qor_OrbNetBusConfiguration::ManualDeviceReference(
        Qor_OrbNetDevice::getLocalNetworkAddress(), info.directPort, Login, std::string());
}

Qor_Drune5ANet::Qor_Drune5ANet(const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
                               Qor_OrbNetBus* bus, const DeviceInfo4& info)
    : Qor_Drune5ANet(Qor_OrbNetDevicePlace::byHand(reference), bus, info) {}

Qor_Drune5ANet::Qor_Drune5ANet(const Qor_OrbNetDevicePlace& place, Qor_OrbNetBus* bus,
                               const DeviceInfo4& info)
    : Qor_Object("Qor_Drune5ANet"),
      Qor_OrbRtc(this),
      Qor_OrbEthernetInterface(this),
      Qor_FirmwareChannelModel(place, bus, new Qor_OrbNetTestInterface(this)),
      Qor_OrbInternetInterface(this),
      Qor_OrbNetAt(this),
      Qor_WifiEsp82xx(this, static_cast<Qor_OrbNetAt*>(this), this),
      Qor_OrbNetEsp82xx(this, static_cast<Qor_OrbNetAt*>(this)),
      Qor_OrbNetRtc(this),
      Qor_OrbNetWifiEthernet(this, WifiFirmware),
      Qor_OrbNetCsaDevice(this),
      Qor_OrbNetEccAesCryptography(this, Aes256),
      Qor_Drune5ANetRemoteControl(this),
      Qor_OrbNetFlashFirmware(this),
      Qor_OrbNetCloud(this),
      Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>(this) {
    updateDeviceInfo(info);
}

Qor_Drune5ANet::~Qor_Drune5ANet() {
    if (isRemoteControlStarted()) stopRemoteControlling(Qor_Error_NoError);
    deleteDmxUniverses();
}

Qor_OrbNetDevice* Qor_Drune5ANet::createDiscovered(NetDeviceType, const Qor_HostAddress& address,
                                                   const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                                   const DeviceInfo4& record) {
    return new (std::nothrow) Qor_Drune5ANet(address, mask, bus, record);
}

Qor_OrbNetDevice* Qor_Drune5ANet::createManual(
    NetDeviceType, const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
    Qor_OrbNetBus* bus, const DeviceInfo4& record) {
    return new (std::nothrow) Qor_Drune5ANet(reference, bus, record);
}

std::string Qor_Drune5ANet::getSVG() const {
    static const std::string picture = [] {
        Qor_Ressources* store = Qor_Ressources::getInstance();
        return store ? store->readStringRessource("images.xrc", "DRUNE4.svg") : std::string();
    }();
    return picture;
}

void Qor_Drune5ANet::getSettingValue(uint32_t id, Qor_Variant& value) {
    if (!Qor_OrbTransportSettings::get(*this, _configuration,
                                       Qor_OrbInternetInterface::Fields_Drune5A, id, value))
        Qor_Drune5A::getSettingValue(id, value);
}

bool Qor_Drune5ANet::setSettingValue(uint32_t id, const Qor_Variant& value) {
    return Qor_OrbTransportSettings::set(*this, _configuration,
                                         Qor_OrbInternetInterface::Fields_Drune5A, id, value) ||
           Qor_Drune5A::setSettingValue(id, value);
}

bool Qor_Drune5ANet::initialize(bool full) {
    if (!Qor_OrbNetDevice::initialize(full)) return false;
    if (full) setConfigDirty();
    if (!isConfigUpToDate(full)) return false;
    if (full) {
        if (!setDmxIoMode()) return false;
        // A device keyed without the model's key would get DMX it cannot read: the open fails.
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(KeyReadyWaitMs);
        for (;;) {
            Qor_Object::setErrorD(Qor_Error_NoError, std::string());
            if (initCryptography()) break;
            if (Qor_Object::getLastError() == Qor_Error_TryAgain &&
                std::chrono::steady_clock::now() < until) {
                Qor_Thread::msleep(100);
                continue;
            }
            if (Qor_Object::getLastError() == Qor_Error_NoError)
                QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "link key not agreed");
            return false;
        }
    }
    if (pAtLeast(WifiFirmware)) initWifi();
    return true;
}

// The connection is always direct, so the record always comes over the command channel.
bool Qor_Drune5ANet::isConfigUpToDate(bool) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    // No discovery reply is applied while the record is reloaded.
    Qor_MutexLocker info(_infoLock);
    if (static_cast<const Qor_OrbDevice*>(this)->isConfigUpToDate(false) ||
        pKeepsChangesAwaitingStore())
        return true;
    if (!hasTcpSocket()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    if (!pUpdateConfigTcp()) return false;
    return static_cast<const Qor_OrbDevice*>(this)->isConfigUpToDate(false);
}

const Qor_Drune5ANet::Table::Row Qor_Drune5ANet::Interfaces[] = {
    Table::as<Qor_DmxIoInterface>(Qor_InterfaceType_DmxIo),
    Table::as<Qor_DmxComputedStandAloneInterface>(Qor_InterfaceType_DmxComputedStandAlone),
    Table::as<Qor_RtcInterface>(Qor_InterfaceType_Rtc),
    Table::nsa(),
    Table::as<Qor_RemoteControlInterface>(Qor_InterfaceType_RemoteControl, &Table::always),
    Table::as<Qor_FirmwareManagementInterface>(Qor_InterfaceType_FirmwareManagement,
                                               &Table::always),
    Table::as<Qor_InternetInterface>(Qor_InterfaceType_Internet,
                                     [](const Qor_Drune5ANet& d) {
                                         return d.pIsCommunicationOpen() &&
                                                d.pAtLeast(InternetFirmware);
                                     }),
    Table::rootOf<Qor_WifiInterface>(
        Qor_InterfaceType_Wifi,
        [](const Qor_Drune5ANet& d) { return d.isOpen() && d.pAtLeast(WifiFirmware); }),
    Table::as<Qor_AtInterface>(Qor_InterfaceType_At,
                               [](const Qor_Drune5ANet& d) {
                                   return d.pIsCommunicationOpen() && d.pAtLeast(WifiFirmware);
                               }),
};

bool Qor_Drune5ANet::isInterfaceSupported(Qor_InterfaceType type) const {
    return Table::isSupported<Qor_OrbNetDevice>(Interfaces, *this, type);
}

Qor_Interface* Qor_Drune5ANet::getInterface(Qor_InterfaceType type) {
    return Table::get<Qor_OrbNetDevice>(Interfaces, *this, type);
}

Qor_DmxUniverse* Qor_Drune5ANet::buildDmxUniverse(uint32_t index) {
    return pBuildDmxUniverse(
        index, {.count = UniverseCount, .pastCount = Qor_Error_OutOfBoundsParameter}, [&] {
            return new (std::nothrow)
                Qor_Drune5CryptDmxUniverse(index, this, getVersionInfo().universes[index]);
        });
}

bool Qor_Drune5ANet::getRawConfiguration(std::vector<uint8_t>&) { return pNotSupported(); }

void Qor_Drune5ANet::dispatchUdpDatagram(const std::vector<uint8_t>& datagram,
                                         const Qor_HostAddress& sender) {
    if (datagram.size() <= KemIdSize || sender != Qor_OrbNetDevice::getLocalNetworkAddress())
        return;
    if (datagram.size() < KemIdSize + 2 || std::memcmp(datagram.data(), getKemID(), KemIdSize) != 0)
        return;
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    const uint16_t opCode = static_cast<uint16_t>(datagram[8] | (datagram[9] << 8));
    if (opCode == OpRemoteDatagram) return onRemoteControlDatagramReceived(datagram, sender);
    Qor_OrbNetDevice::dispatchUdpDatagram(datagram, sender);
}

void Qor_Drune5ANet::pUpdateDeviceInfo(const DeviceInfo4& record) {
    csa_pUpdateDeviceInfo(record);
    Qor_OrbNetDevice::pUpdateDeviceInfo(record);
}

void Qor_Drune5ANet::pAboutToBeDestroyed() {
    Qor_OrbNetRemoteControl::aboutToBeDestroyed();
    Qor_OrbNetDevice::pAboutToBeDestroyed();
}

bool Qor_Drune5ANet::canUpdatePeripheral(uint32_t index) {
    if (index > 1) QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
    return false;
}

bool Qor_Drune5ANet::needUpdatePeripheral(uint32_t index) {
    if (index > 1) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    return index == 0 && needUpdateEsp82xxFirmware();
}

bool Qor_Drune5ANet::isModuleVersionSupported(uint8_t module) const {
    return pAtLeast(InternetFirmware) && module <= 1;
}

bool Qor_Drune5ANet::getNetworkStatus(NetworkStatus& status) {
    status = NetworkStatus_Ready;
    return true;
}

bool Qor_Drune5ANet::getNetworkStatusPartiallyOpened(NetworkStatus& status) {
    return getNetworkStatus(status);
}

bool Qor_Drune5ANet::esp82xxFactoryRestore() { return pNotSupported(); }

bool Qor_Drune5ANet::pNotSupported() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}
