#pragma once

#include <cstdint>
#include <cstring>
#include <iomanip>
#include <list>
#include <memory>
#include <new>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Firmware/Qor_FirmwareRegistry.h"
#include "Interfaces/Qor_MultiDriveInterface.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDeviceTemplates.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetEccAesCryptography.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetSsaDevice.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetZuvDevice.h"
#include "OrbDevices/OrbNet/Parvo11/Qor_OrbNetIoPortDevice.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetCloud.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetCryptDmxUniverse.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetFileFirmware.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetInternet.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetNsaRemoteControl.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetRtc.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_NsaForFileManagerDevices.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "OrbDevices/Varn/Qor_VarnDrives.h"
#include "OrbDevices/Varn/Qor_VarnModel.h"
#include "Ressources/Qor_Ressources.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_StaticTest.h"

// The network transport of a Varn controller, model M, identity T (Name, NetType, KemId,
// FirmwareFile, PortBytes): reached by direct connection on the discovery record's port with
// the login "software", its record read over the command channel, DMX under the AES-128 link
// agreed at every full open, the clock, internet, cloud, the model's drives with one FAT file
// manager each, NSA shows written into the default one, the ports pushed as 265 frames.
// Only datagrams from the device's own address are taken. The two models derive from it.
template <typename M, typename T>
class Qor_VarnNet : public Qor_OrbNetZuvDevice,
                    public Qor_NsaForFileManagerDevices,
                    public Qor_OrbNetNsaDevice,
                    public virtual M,
                    public virtual Qor_OrbNetRtc,
                    public Qor_OrbNetEccAesCryptography,
                    public Qor_OrbNetNsaRemoteControl,
                    public Qor_OrbNetFileFirmware,
                    public Qor_OrbNetInternet,
                    public Qor_MultiDriveInterface,
                    public Qor_OrbNetIoPortDevice<T::PortBytes>,
                    public Qor_OrbNetCloud {
public:
    using Port = Qor_OrbNetIoPortDevice<T::PortBytes>;
    using Configuration = typename M::Configuration;
    static constexpr const char* Login = "software";
    static constexpr uint32_t TcpSendBufferSize = 600;
    static constexpr uint32_t PollReplySize = 58;
    static constexpr uint16_t OpRemoteDatagram = 37;

    // One universe: 512 channels, screw terminals, self test, output from the start.
    class Universe : public Qor_OrbNetCryptDmxUniverse {
    public:
        Universe(uint32_t index, Qor_OrbNetDevice* device, Qor_OrbCryptography* cipher,
                 const DongleInfo& info)
            : Qor_Object(T::UniverseName), Qor_OrbNetCryptDmxUniverse(index, device, cipher, info) {
            pStoreIoMode(IoMode_Output);
        }
        std::set<Qor_IoGender> getIoGenders() const override { return {IoGender_Screwdriver}; }
        uint32_t getHwDmxBufferSize() const override { return 512; }
        bool isDmxSelfTestSupported() override { return true; }
    };

    using Qor_OrbDevice::getDefaultMacAddress;
    using Qor_OrbDevice::isConfigUpToDate;
    using Qor_OrbNetZuvDevice::getInterface;
    using Qor_OrbNetZuvDevice::getStamp;
    using Qor_OrbNetZuvDevice::initialize;

    // The drives' stores talk to the device while they go: they go first.
    ~Qor_VarnNet() override {
        setFileManagerInterface({});
        _drives.clear();
        deleteDmxUniverses();
    }

    Qor_DeviceTypeId getDeviceTypeId() const override { return M::DeviceType; }
    NetDeviceType getOrbNetDeviceType() const override { return T::NetType; }
    const char* getKemID() const override { return T::KemId; }
    uint32_t getUniversesCount() override { return M::UniverseCount; }
    std::string getFimwareUpdateFileName() const override { return T::FirmwareFile; }
    // Read once from "images.xrc"; empty when the resource is missing.
    std::string getSVG() const {
        static const std::string picture = [] {
            Qor_Ressources* store = Qor_Ressources::getInstance();
            return store ? store->readStringRessource("images.xrc", M::Picture) : std::string();
        }();
        return picture;
    }
    const uint8_t* getEccQf() override { return M::eccQf(); }
    const uint8_t* getIV() override { return M::linkIv(); }
    const uint8_t* getEccCloud() override { return M::eccCloud(); }

    bool isInterfaceSupported(Qor_InterfaceType type) const override {
        return Table::template isSupported<Qor_OrbNetZuvDevice>(pInterfaces(), *this, type);
    }
    Qor_Interface* getInterface(Qor_InterfaceType type) override {
        return Table::template get<Qor_OrbNetZuvDevice>(pInterfaces(), *this, type);
    }
    bool canRestart() override { return true; }

    bool initialize(bool full) override {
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
        if (!initCryptography()) {
            if (Qor_Object::getLastError() == Qor_Error_NoError)
                QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "link key not agreed");
            return false;
        }
        pOpenedFully();
        return true;
    }
    bool isConfigUpToDate(bool) override {
        Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
        Qor_MutexLocker info(_infoLock);
        if (_configUpToDate || pKeepsChangesAwaitingStore()) return true;
        if (!hasTcpSocket()) {
            QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
            return false;
        }
        if (!pUpdateConfigTcp()) return false;
        return _configUpToDate;
    }
    bool pUpdateConfigTcp() override {
        Configuration record{};
        if (!tUpdateConfigTcp(record)) return false;
        return initMemberFromConfiguration(record);
    }
    bool initMemberFromConfiguration(const Configuration& record) override {
        Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
        this->_configuration = record;
        return Qor_OrbDevice::initMemberFromConfiguration<Configuration>(record);
    }
    bool getRawConfiguration(std::vector<uint8_t>&) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }

    uint32_t getTcpSendBufferSize() const override { return TcpSendBufferSize; }
    uint32_t sizeOfPoolReply() const override { return PollReplySize; }
    bool needAck() override { return true; }
    bool sendAlive() override { return sendAlive_Async(); }
    void dispatchUdpDatagram(const std::vector<uint8_t>& datagram,
                             const Qor_HostAddress& sender) override {
        // Only whole headers, from the device's own address and of its own family.
        if (datagram.size() < KemIdSize + 2 || sender != getLocalNetworkAddress() ||
            std::memcmp(datagram.data(), T::KemId, KemIdSize) != 0)
            return;
        uint16_t opCode = 0;
        std::memcpy(&opCode, datagram.data() + KemIdSize, sizeof(opCode));
        if (opCode == OpRemoteDatagram) return onRemoteControlDatagramReceived(datagram, sender);
        Qor_OrbNetZuvDevice::dispatchUdpDatagram(datagram, sender);
    }

    // Firmware: channels 0 to 2 of the model's holder; any other is refused (28).
    bool isDeviceSideBackwardCompatibilitySupported() override { return true; }
    uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel channel) const override {
        const Qor_FirmwareRegistryChannel* entry = pOffered(channel);
        return entry ? entry->version : 0;
    }
    int64_t getLibraryFirmwareDate(Qor_FirmwareChannel channel) const override {
        const Qor_FirmwareRegistryChannel* entry = pOffered(channel);
        return entry ? entry->date : 0;
    }
    const uint8_t* getFirmware(Qor_FirmwareChannel channel) const override {
        const auto image = pImage(channel, false);
        return image ? image->image.data() : nullptr;
    }
    uint32_t getFirmwareSize(Qor_FirmwareChannel channel) const override {
        const Qor_FirmwareRegistryChannel* entry = pOffered(channel);
        return entry ? entry->size : 0;
    }
    const uint8_t* getFirmwareKey(Qor_FirmwareChannel channel) const override {
        const auto image = pImage(channel, false);
        return image && !image->key.empty() ? image->key.data() : nullptr;
    }
    uint32_t getFirmwareKeySize(Qor_FirmwareChannel channel) const override {
        const auto image = pImage(channel, false);
        return image ? static_cast<uint32_t>(image->key.size()) : 0;
    }
    std::string getUserFirmwareChannelName(Qor_FirmwareChannel channel) const override {
        return M::channelName(channel);
    }
    uint32_t getBackwardCompatibleFirmwareMin() const override { return M::versionMin(); }
    uint32_t getCompatibleFirmwareMax() const override { return M::versionMax(); }
    // From a firmware at or below the old-keys one the network cannot take a newer image.
    bool updateAllFirmwares(Qor_FirmwareChannel channel, bool force) override {
        if (getDeviceFirmwareVersion() <= M::OldKeysFirmwareVersion &&
            getLibraryFirmareVersion(channel) > M::OldKeysFirmwareVersion) {
            QOR_SET_ERROR(Qor_Error_Qor_NotSupported,
                          "You can't update by ethernet for this firmware version");
            return false;
        }
        return M::updateAllFirmwares(channel, force);
    }
    // The holder's versions in order: one line per check on the "STATIC_TEST" stream.
    static bool performStaticTest() {
        return Qor_StaticTest::firmwareVersions(M::version(Qor_FirmwareChannel_Testing),
                                                M::version(Qor_FirmwareChannel_Stable),
                                                M::versionMin());
    }
    bool isModuleVersionSupported(uint8_t module) const override {
        return getDeviceFirmwareVersion() >= T::ModuleFirmware && module <= 4;
    }
    bool isGetHardwareUIDSupported() override { return true; }

    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override {
        return pBuildDmxUniverse(
            index, {.count = M::UniverseCount, .record = RecordCheck::None}, [&] {
                return new (std::nothrow)
                    Universe(index, this, static_cast<Qor_OrbNetEccAesCryptography*>(this),
                             M::getUniverseInfo(index));
            });
    }

    // Ethernet: the MAC of the settings, the configuration the device runs with (121).
    bool getMac(std::vector<uint8_t>& mac) override {
        Qor_SettingItem* item = getSettingItemByUID(Qor_OrbEthernetInterface::SUID_Mac);
        if (!item) {
            QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
            return false;
        }
        bool ok = false;
        std::vector<uint8_t> bytes = item->getValue().toByteArray(&ok);
        if (ok) mac = std::move(bytes);
        return ok;
    }
    bool getMac(uint32_t adapter, std::vector<uint8_t>& mac) override {
        if (adapter != 0) {
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
            return false;
        }
        return getMac(mac);
    }
    // No lease release is sent over the network: not offered.
    bool isDhcpReleaseSupported() override { return false; }
    bool isDnsSupported() override { return false; }
    bool dnsDummyQuery() {
        Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    bool getCurrentIpConf(uint32_t adapter, bool& enabled, bool& dhcp, Qor_HostAddress& address,
                          Qor_HostAddress& mask, Qor_HostAddress& gateway, std::vector<uint8_t>&,
                          std::list<Qor_HostAddress>& dns) override {
        if (adapter != 0) {
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
            return false;
        }
        Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
        if (!checkAll(false, false)) return false;
        // Without the channel nothing is sent (63).
        Qor_TcpSocket* socket = takeTcpChannel();
        if (!socket) return false;
        const StampedHeader request(getOrbNetDeviceType(), OpGetCurrentIpConfiguration, getStamp());
        std::vector<uint8_t> bytes;
        // A send the device no longer takes closes it as disconnected (the network error
        // handling), not as a clean close.
        const bool answered = exchangeStatusRequest(socket, request, sizeof(request), bytes);
        stopTcpCommunication();
        if (!answered) return false;
        CurrentIpReply reply;
        if (!Qor_OrbNetDevice::readPacket(bytes.data(), bytes.size(), reply)) return false;
        enabled = this->_configuration.ethernetEnabled != 0;
        dhcp = this->_configuration.dhcp != 0;
        address = pAddress(reply.address);
        mask = pAddress(reply.mask);
        gateway = pAddress(reply.gateway);
        dns.push_back(pAddress(reply.dns));
        return true;
    }

    // Shows live in "Show1" on the default drive; the device plays them stand-alone. The
    // erase empties that folder, then the device erases its show (request 33).
    bool eraseShow() override { return Qor_OrbNetNsaDevice::eraseShow(); }
    uint64_t getHwMemorySize() override { return Qor_NsaForFileManagerDevices::getHwMemorySize(); }
    bool enterStandAloneMode() override { return setMode(Mode_StandAlone); }
    bool leaveStandAloneMode() override { return setMode(Mode_DmxInOut); }
    bool isInStandAloneMode() override { return getMode() == Mode_StandAlone; }
    bool isGetSetRtcAvailable() override { return true; }
    bool isCloudAssociationSupported() override {
        return getDeviceFirmwareVersion() >= T::CloudFirmware;
    }

    // Remote control of the show the device plays: every command kind, no events.
    std::vector<std::string> getSupportedEvents() override { return {}; }
    std::set<Qor_IoEventType> getSupportedEventsTypes(std::string) override { return {}; }
    bool sendEvent(const std::string&, const Qor_IoEventType&, unsigned short) override {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    unsigned short getMaxValueSlider() override { return 255; }
    bool disableHorizontalSlider() override { return false; }
    bool isColorSupported() const override { return true; }
    bool isDimmerSupported() const override { return true; }
    bool isSpeedSupported() const override { return true; }
    bool isHueSupported() const override { return true; }
    bool isSaturationSupported() const override { return true; }
    bool isExtraColorSupported() const override { return true; }
    unsigned int getMaxColorValue() const override { return 0xFFFF; }
    unsigned int getMaxDimmerValue() const override { return 0xFFFF; }
    unsigned int getMaxSpeedValue() const override { return 6000; }
    unsigned int getMaxHueValue() const override { return 6 * 0xFFFF - 1; }
    unsigned int getMaxSaturationValue() const override { return 0xFFFF; }
    // The remote's count, from the model's NSA specification.
    using Qor_OrbNetNsaRemoteControl::getMaxExtraColorCount;
    unsigned int getMaxExtraColorValue() const override { return 0xFFFF; }
    unsigned int getDefaultColorValue() const override { return 0; }
    unsigned int getDefaultDimmerValue() const override { return 0xFFFF; }
    unsigned int getDefaultSpeedValue() const override { return 1000; }
    unsigned int getDefaultHueValue() const override { return 0; }
    unsigned int getDefaultSaturationValue() const override { return 0xFFFF; }
    unsigned int getDefaultExtraColorValue() const override { return 0; }

    // Drives, buttons and ports of the model.
    Qor_WString getDriveName(uint64_t drive) const override {
        return Qor_VarnDrives::name(M::DriveNames, M::DriveCount, drive);
    }
    Qor_FileManagerInterface* fileManagerDefaultInterface() override {
        if constexpr (M::DriveCount == 1) return Qor_Device::fileManagerDefaultInterface();
        return Qor_VarnDrives::defaultManager(*this, fileManagerInterfaces());
    }
    unsigned int getMaxPortCount() const override { return 255; }
    unsigned int getButtonCount() const override { return M::ButtonCount; }
    std::string getButtonName(unsigned int index) const override {
        return Qor_VarnDrives::buttonName(M::buttonNames, M::ButtonCount, index);
    }
    bool readButtonState(unsigned int index, bool& pressed) override {
        pressed = index < 8 && ((Port::getState()[1] >> index) & 1) == 0;
        return true;
    }

    Qor_WString getDeviceName() override { return Qor_OrbNetZuvDevice::getDeviceName(); }
    std::string getName() const override { return Qor_OrbNetZuvDevice::getName(); }
    void setName(const std::string& name) override { Qor_OrbNetZuvDevice::setName(name); }

protected:
    // Where the device is; a discovered one is reached on the record's port like a hand-added
    // one.
    Qor_VarnNet(const Qor_OrbNetDevicePlace& place, Qor_OrbNetBus* bus, const DeviceInfo4& info)
        : Qor_Object(T::Name),
          Qor_OrbEthernetInterface(this),
          Qor_NsaSpecificationTemplateForZuv<M>(this),
          Qor_OrbRtc(this),
          Qor_OrbInternetInterface(this),
          Qor_OrbNetRtc(this),
          Qor_OrbNetZuvDevice(place, bus),
          Qor_NsaForFileManagerDevices(this),
          Qor_OrbNetNsaDevice(this),
          Qor_OrbNetEccAesCryptography(this, Aes128),
          Qor_OrbNetNsaRemoteControl(this),
          Qor_OrbNetFileFirmware(this, true),
          Qor_OrbNetInternet(this),
          Qor_MultiDriveInterface(this),
          Port(this),
          Qor_OrbNetCloud(this) {
        if (place.manual) return;
        _manual = true;
        _directPort = info.directPort;
        _reference = Qor_OrbNetBusConfiguration::ManualDeviceReference(
            getLocalNetworkAddress(), info.directPort, Login, std::string());
    }

    // The model's steps of a full open once the link is keyed.
    virtual void pOpenedFully() {}

    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override {
        // The previous open's stores are no longer listed (the close cleared the list).
        _drives.clear();
        std::vector<Qor_FileManagerInterface*> list;
        for (uint8_t drive = 0; drive < M::DriveCount; ++drive) {
            std::unique_ptr<Qor_FileManagerInterface> manager(
                new (std::nothrow) Qor_OrbFatFsFileManagerInterface(this, drive, false));
            if (!manager) return list;
            list.push_back(manager.get());
            _drives.push_back(std::move(manager));
        }
        return list;
    }
    // The show memory size from every record applied, then the identity.
    void pUpdateDeviceInfo(const DeviceInfo4& record) override {
        nsa_pUpdateDeviceInfo(record);
        Qor_OrbNetZuvDevice::pUpdateDeviceInfo(record);
    }
    bool pRestart(bool showAsHotPlug, bool reload) override {
        return Qor_OrbNetZuvDevice::pRestart(showAsHotPlug, reload);
    }
    void pAboutToBeDestroyed() override {
        Qor_OrbNetZuvDevice::pAboutToBeDestroyed();
        aboutToBeDestroyed();  // stops remote controlling while it runs
    }
    // A pushed port state (265) goes to the port interface.
    bool pHandleUnsolicitedFrame(uint16_t opCode, const uint8_t* frame, size_t size) override {
        if (opCode != OpIoInputEvent)
            return Qor_OrbNetZuvDevice::pHandleUnsolicitedFrame(opCode, frame, size);
        return Port::takeStateFrame(frame, size);
    }

private:
    using Table = Qor_InterfaceTable<Qor_VarnNet>;
    static const auto& pInterfaces() {
        static constexpr typename Table::Row rows[] = {
            Table::template as<Qor_DmxIoInterface>(Qor_InterfaceType_DmxIo),
            Table::template as<Qor_IoPortInterface>(Qor_InterfaceType_IoPort),
            Table::template as<Qor_NsaInterface>(Qor_InterfaceType_DmxComputedStandAlone),
            Table::template as<Qor_NsaInterface>(Qor_InterfaceType_Nsa),
            Table::template as<Qor_RtcInterface>(Qor_InterfaceType_Rtc),
            Table::fileManager(),
            {Qor_InterfaceType_OrbFatFsFileManager,
             [](Qor_VarnNet& d) -> Qor_Interface* {
                 return dynamic_cast<Qor_OrbFatFsFileManagerInterface*>(
                     d.fileManagerDefaultInterface());
             }},
            Table::template as<Qor_InternetInterface>(
                Qor_InterfaceType_Internet,
                [](const Qor_VarnNet& d) { return d.pIsCommunicationOpen(); }),
            Table::template as<Qor_MultiDriveInterface>(Qor_InterfaceType_MultiDrive),
            Table::template as<Qor_FirmwareManagementInterface>(
                Qor_InterfaceType_FirmwareManagement, &Table::always),
            Table::template as<Qor_RemoteControlInterface>(Qor_InterfaceType_RemoteControl,
                                                           &Table::always),
        };
        return rows;
    }

#pragma pack(push, 1)
    struct CurrentIpReply {
        StampedHeader header;
        uint32_t status;
        uint8_t address[4];
        uint8_t mask[4];
        uint8_t gateway[4];
        uint8_t dns[4];
    };
#pragma pack(pop)
    static_assert(sizeof(CurrentIpReply) == 38);

    static Qor_HostAddress pAddress(const uint8_t bytes[4]) {
        return Qor_HostAddress(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    const Qor_FirmwareRegistryChannel* pOffered(Qor_FirmwareChannel channel) const {
        const int32_t index = static_cast<int32_t>(channel);
        if (index < 0 || index > 2) {
            QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
            return nullptr;
        }
        return M::entry(channel);
    }

protected:
    std::shared_ptr<const Qor_FirmwareImage> pImage(Qor_FirmwareChannel channel,
                                                    bool external) const {
        if (!pOffered(channel)) return nullptr;
        return M::image(channel, external);
    }

private:
    std::vector<std::unique_ptr<Qor_FileManagerInterface>> _drives;
};
