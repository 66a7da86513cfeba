#pragma once

#include <chrono>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "Firmware/Qor_FirmwareRegistry.h"
#include "Interfaces/Qor_MultiDriveInterface.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbHsUsbZuvDevice.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbEccAesCryptography.h"
#include "OrbDevices/OrbUsb/Services/Qor_DmxTuning2StopBitsUart.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbCloud.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbVrInternetInterface.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbEthernetInterface.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbIoPortDevice.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbRtc.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_NsaForFileManagerDevices.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "OrbDevices/Varn/Qor_VarnDrives.h"
#include "OrbDevices/Varn/Qor_VarnModel.h"
#include "Ressources/Qor_Ressources.h"
#include "Runtime/Qor_MutexLocker.h"

// The USB transport of a Varn controller, model M, identity T (Name, UniverseName, Pid,
// BootPid, PortBytes, BootloaderHolder, BootloaderDate, ModuleFirmware, PinCodeFirmware,
// PollingFirmware): the high-speed protocol, the record read from the device's memory area 2,
// DMX as high-speed packets under the ECC/AES-128 link agreed at every full open, the model's
// drives with one FAT file manager each, the live IP configuration and MAC by vendor request,
// the bootloader written behind the old-keys firmware. The two models derive from it.
template <typename M, typename T>
class Qor_VarnUsb : public virtual M,
                    public Qor_OrbHsUsbZuvDevice,
                    public Qor_NsaForFileManagerDevices,
                    public Qor_OrbUsbEccAesCryptography,
                    public Qor_UsbRtc,
                    public Qor_MultiDriveInterface,
                    public Qor_UsbIoPortDevice<T::PortBytes>,
                    public Qor_OrbUsbCloud {
public:
    using Port = Qor_UsbIoPortDevice<T::PortBytes>;
    using Configuration = typename M::Configuration;
    static constexpr uint8_t BulkInEndPoint = 0x81;
    static constexpr uint8_t BulkOutEndPoint = 0x01;
    static constexpr uint8_t RequestCurrentIp = 0x53;
    static constexpr uint8_t RequestPortState = 0x08;
    static constexpr uint32_t CurrentIpSize = 22;
    static constexpr uint32_t PollingIntervalMs = 10;

    // One universe: high-speed packets, screw terminals, two-stop-bit timing.
    class Universe : public Qor_OrbHsUsbZuvDevice::Qor_OrbHighSpeedDmxUniverse {
    public:
        Universe(uint32_t index, Qor_VarnUsb* device, const DongleInfo& info)
            : Qor_Object(T::UniverseName),
              Qor_OrbHighSpeedDmxUniverse(index, device, info, BulkOutEndPoint, BulkInEndPoint,
                                          false),
              _varn(device) {
            _ioMode = IoMode_Output;
        }
        std::set<Qor_IoGender> getIoGenders() const override { return {IoGender_Screwdriver}; }
        uint32_t getHwDmxBufferSize() const override { return 512; }
        bool isDmxSelfTestSupported() override { return true; }
        // The packet layer carries the link cipher: nothing of its own.
        bool encryptDmxBuffer(uint8_t*, uint32_t) { return false; }
        Qor_DmxTuning* getTuning() override {
            Qor_MutexLocker locker(static_cast<Qor_Device&>(*_varn));
            if (!_tuning)
                _tuning.reset(new (std::nothrow) Qor_DmxTuning2StopBitsUart(
                    _varn, getUniverseNumber(), false,
                    static_cast<uint16_t>(getHwDmxBufferSize())));
            return _tuning.get();
        }

    private:
        Qor_VarnUsb* _varn;
        std::unique_ptr<Qor_DmxTuning> _tuning;
    };

    Qor_VarnUsb(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
        : Qor_Object(T::Name),
          Qor_NsaSpecificationTemplateForZuv<M>(this),
          Qor_OrbRtc(this),
          Qor_OrbEthernetInterface(this),
          Qor_OrbInternetInterface(this),
          Qor_OrbHsUsbZuvDevice(std::move(transfer), bus,
                                static_cast<Qor_OrbUsbEccAesCryptography*>(this)),
          Qor_NsaForFileManagerDevices(this),
          Qor_OrbUsbEccAesCryptography(this, Aes128),
          Qor_UsbRtc(this),
          Qor_MultiDriveInterface(this),
          Port(this),
          Qor_OrbUsbCloud(this),
          _ethernet(this),
          _internet(this) {}
    // The drives' stores talk to the device while they go: they go first.
    ~Qor_VarnUsb() override {
        setFileManagerInterface({});
        _drives.clear();
        this->deleteDmxUniverses();
    }

    using Qor_OrbDevice::getDefaultMacAddress;
    using Qor_OrbDevice::isConfigUpToDate;
    using Qor_OrbHsUsbZuvDevice::getInterface;

    uint16_t getPid() const override { return T::Pid; }
    uint16_t getBootLoaderPid() const override { return T::BootPid; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return M::DeviceType; }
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
    uint32_t getUniversesCount() override { return M::UniverseCount; }
    uint32_t getReloadTime() override { return 1200; }
    uint32_t getAsyncUsbDmxOutSupport() override { return 0; }
    uint8_t getUsbAsyncBulkInEndPoint() const override { return BulkInEndPoint; }
    uint8_t getUsbAsyncBulkOutEndPoint() const override { return BulkOutEndPoint; }
    bool isDeviceSideBackwardCompatibilitySupported() override { return true; }
    bool isGetHardwareUIDSupported() override { return true; }
    static bool performStaticTest() { return true; }
    bool initializeBusyDevice() override { return Qor_OrbDevice::initializeBusyDevice(); }

    QOR_INTERFACE_TABLE_INLINE(Qor_VarnUsb, Qor_OrbHsUsbZuvDevice, get);

private:
    static const auto& interfaceRows() {
        static constexpr typename Table::Row rows[] = {
            Table::template as<Qor_EthernetInterface>(Qor_InterfaceType_Ethernet),
            Table::template as<Qor_DmxIoInterface>(Qor_InterfaceType_DmxIo),
            Table::template as<Qor_IoPortInterface>(Qor_InterfaceType_IoPort),
            Table::template as<Qor_NsaInterface>(Qor_InterfaceType_DmxComputedStandAlone),
            Table::template as<Qor_NsaInterface>(Qor_InterfaceType_Nsa),
            Table::template as<Qor_RtcInterface>(Qor_InterfaceType_Rtc),
            Table::fileManager(),
            Table::fileManager(Qor_InterfaceType_OrbFatFsFileManager),
            Table::template as<Qor_InternetInterface>(Qor_InterfaceType_Internet),
            Table::template as<Qor_MultiDriveInterface>(Qor_InterfaceType_MultiDrive),
            Table::template as<Qor_FirmwareManagementInterface>(
                Qor_InterfaceType_FirmwareManagement, &Table::always),
            Table::fromBase(Qor_InterfaceType_RemoteControl, &Table::never),
            // Without its DALI bus the model answers as its base does.
            {Qor_InterfaceType_Dali,
             [](Qor_VarnUsb& d) -> Qor_Interface* {
                 if (Qor_Interface* dali = d.pDali()) return dali;
                 return d.Qor_OrbHsUsbZuvDevice::getInterface(Qor_InterfaceType_Dali);
             },
             [](const Qor_VarnUsb& d) {
                 if (M::DaliLineCount > 0) return d.isOpen();
                 return d.Qor_OrbHsUsbZuvDevice::isInterfaceSupported(Qor_InterfaceType_Dali);
             }},
        };
        return rows;
    }

public:
    // Reads the record from memory area 2 whenever it is not loaded (the flag is not used).
    bool isConfigUpToDate(bool) override {
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        if (_configUpToDate) return true;
        if (!Qor_Device::isCommunicationOpen()) return false;
        Configuration record{};
        if (!readRawConfig(reinterpret_cast<uint8_t*>(&record), sizeof(record))) return false;
        return initMemberFromConfiguration(record);
    }
    bool initMemberFromConfiguration(const Configuration& record) override {
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        this->_configuration = record;
        return Qor_OrbDevice::initMemberFromConfiguration<Configuration>(record);
    }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override {
        return this->pBuildDmxUniverse(
            index, {.count = M::UniverseCount, .record = Qor_OrbDmxDevice::RecordCheck::None},
            [&] { return new (std::nothrow) Universe(index, this, M::getUniverseInfo(index)); });
    }

    // Firmware: channels 0 to 2 of the model's holder; any other is refused (28).
    uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel channel) const override {
        const Qor_FirmwareRegistryChannel* entry = pOffered(channel);
        return entry ? entry->version : 0;
    }
    int64_t getLibraryFirmwareDate(Qor_FirmwareChannel channel) const override {
        const Qor_FirmwareRegistryChannel* entry = pOffered(channel);
        return entry ? entry->date : 0;
    }
    const uint8_t* getFirmware(Qor_FirmwareChannel channel) const override {
        if (!pOffered(channel)) return nullptr;
        const auto image = M::image(channel);
        return image ? image->image.data() : nullptr;
    }
    uint32_t getFirmwareSize(Qor_FirmwareChannel channel) const override {
        const Qor_FirmwareRegistryChannel* entry = pOffered(channel);
        return entry ? entry->size : 0;
    }
    const uint8_t* getFirmwareKey(Qor_FirmwareChannel channel) const override {
        if (!pOffered(channel)) return nullptr;
        const auto image = M::image(channel);
        return image && !image->key.empty() ? image->key.data() : nullptr;
    }
    std::string getUserFirmwareChannelName(Qor_FirmwareChannel channel) const override {
        return M::channelName(channel);
    }
    uint32_t getBackwardCompatibleFirmwareMin() const override { return M::versionMin(); }
    uint32_t getCompatibleFirmwareMax() const override { return M::versionMax(); }
    bool isModuleVersionSupported(uint8_t module) const override {
        return getDeviceFirmwareVersion() >= T::ModuleFirmware && module <= 4;
    }
    bool canUpdateBootloader() override { return true; }
    uint32_t getLibraryBootloaderVersion() const override { return 0x0200; }
    int64_t getLibraryBootloaderDate() const override { return T::BootloaderDate; }
    uint32_t getLibraryBootloaderSize() const override { return 0x7000; }
    // The provisioned bootloader image and its key block; null while none is provided.
    const uint8_t* getLibraryBootloaderData() const override {
        const auto image = pBootloader();
        return image ? image->image.data() : nullptr;
    }
    const uint8_t* getLibraryBootloaderKey() const override {
        const auto image = pBootloader();
        return image && !image->key.empty() ? image->key.data() : nullptr;
    }
    // Below the old-keys firmware, that firmware goes first; only then, or when that update
    // fails as too old (36), the bootloader is written.
    bool updateBootloader() override {
        if (getDeviceFirmwareVersion() < M::OldKeysFirmwareVersion &&
            !updateFirmware(Qor_FirmwareChannel_OldKeys) &&
            Qor_Object::getLastError() != Qor_Error_Qor_FirmwareTooOld)
            return false;
        return Qor_OrbHsUsbZuvDevice::updateBootloader();
    }

    // Ethernet: the stored settings of the record, the live ones and the MAC over USB.
    bool isDhcpReleaseSupported() override { return true; }
    bool isDnsSupported() override { return true; }
    bool getNetworkStatus(Qor_EthernetInterface::NetworkStatus& status) override {
        status = Qor_EthernetInterface::NetworkStatus_FeedbackNotSupported;
        return true;
    }
    bool getCurrentIpConf(uint32_t adapter, bool& enabled, bool& dhcp, Qor_HostAddress& address,
                          Qor_HostAddress& mask, Qor_HostAddress& gateway,
                          std::vector<uint8_t>& mac, std::list<Qor_HostAddress>& dns) override {
        if (adapter >= this->getNetworkAdaptersCount()) {
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
            return false;
        }
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        if (!checkAll(false, false)) return false;
        uint8_t reply[CurrentIpSize] = {};
        if (!readWholeVendorRequest(RequestCurrentIp, 0, 0, reply, sizeof reply, RequestTimeoutMs,
                                    "Short IP configuration")) {
            return false;
        }
        enabled = this->_configuration.ethernetEnabled != 0;
        dhcp = this->_configuration.dhcp != 0;
        address = pAddress(reply);
        mask = pAddress(reply + 4);
        gateway = pAddress(reply + 8);
        dns.push_back(pAddress(reply + 18));
        _currentAddress = address;
        _currentMask = mask;
        if (!_ethernet.getMac(mac)) {
            catchUsbError(Qor_Error_NotSet, false);
            return false;
        }
        return true;
    }
    // The last address and mask read from the device (a failed read keeps them).
    Qor_HostAddress getLocalNetworkAddress() override {
        pRefreshCurrentIpConf();
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        return _currentAddress;
    }
    Qor_HostAddress getNetworkMask() override {
        pRefreshCurrentIpConf();
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        return _currentMask;
    }
    bool getMac(std::vector<uint8_t>& mac) override { return _ethernet.getMac(mac); }
    bool getMac(uint32_t adapter, std::vector<uint8_t>& mac) override {
        return _ethernet.getMac(adapter, mac);
    }
    bool checkNetworkConnection(uint64_t& replyTimeUs) override {
        return _ethernet.checkNetworkConnection(replyTimeUs);
    }
    bool releaseDhcp() override { return _ethernet.releaseDhcp(); }
    int32_t getNetworkAdapterId() override { return 0; }
    bool isCloudPinCodeSupported() override {
        return getDeviceFirmwareVersion() >= T::PinCodeFirmware;
    }
    bool getUpnpInformations(UpnpInformations& informations) override {
        return _internet.getUpnpInformations(informations);
    }
    bool isInternetControl() override { return _internet.isInternetControl(); }
    Qor_HostAddress getInternetAddress() override { return _internet.getInternetAddress(); }
    uint16_t getInternetPort() override { return _internet.getInternetPort(); }

    // Stand-alone play and the show on the default drive.
    bool enterStandAloneMode() override {
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        if (isInterfaceSupported(Qor_InterfaceType_DmxIo)) {
            backUpDmxIoMode();
            setDmxIoModeUnknow();
        }
        return pSetMode(Mode_StandAlone);
    }
    bool leaveStandAloneMode() override {
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        const bool ok = pSetMode(Mode_DmxInOut);
        if (ok && isInterfaceSupported(Qor_InterfaceType_DmxIo)) restoreDmxIoMode();
        return ok;
    }
    bool isInStandAloneMode() override { return getMode() == Mode_StandAlone; }
    bool eraseShow() override { return eraseShowFatFs(); }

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
    bool usePortPolling() override { return getDeviceFirmwareVersion() < T::PollingFirmware; }
    bool readPort(unsigned int& value) override {
        if (!pPoll()) return false;
        value = static_cast<uint8_t>(~Port::getState()[0]);
        return true;
    }
    bool readButtonState(unsigned int index, bool& pressed) override {
        if (!pPoll()) return false;
        pressed = index < 8 && ((Port::getState()[1] >> index) & 1) == 0;
        return true;
    }
    using Port::updateAllIoPort;

protected:
    // The model's DALI interface, or null.
    virtual Qor_Interface* pDali() { return nullptr; }
    // The model's steps of a full open once the link is keyed, and of every close.
    virtual void pOpenedFully() {}
    virtual void pClosing() {}

    bool initialize(bool full) override {
        if (!isConfigUpToDate(full)) return false;
        if (!Qor_OrbHsUsbZuvDevice::initialize(full)) return false;
        if (!full) return true;
        // Without the agreed key the device could not read a frame: the open fails.
        if (!setDmxIoMode() || !initCryptography()) {
            deInitialize();
            return false;
        }
        pOpenedFully();
        return true;
    }
    void pClose(Qor_DeviceState finalState, Qor_ErrorCode error) override {
        pClosing();
        pStopRdmOnClose(finalState);
        Qor_OrbHsUsbZuvDevice::pClose(finalState, error);
    }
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

private:
    // The USB Ethernet requests (MAC, DHCP release, reachability), asked on the device's
    // behalf: the device's own Ethernet interface is the model's.
    class EthernetRequests : public Qor_UsbEthernetInterface {
    public:
        explicit EthernetRequests(Qor_OrbUsbDevice* device)
            : Qor_Object("Qor_VarnUsb::EthernetRequests"), Qor_UsbEthernetInterface(device) {}
        bool isDhcpReleaseSupported() override { return true; }
    };
    // The UPnP record over USB, asked on the device's behalf likewise.
    class InternetRequests : public Qor_OrbUsbVrInternetInterface {
    public:
        explicit InternetRequests(Qor_OrbUsbDevice* device)
            : Qor_Object("Qor_VarnUsb::InternetRequests"), Qor_OrbUsbVrInternetInterface(device) {}
        const Fields* getInternetRecordFields() const override { return nullptr; }
    };

    static Qor_HostAddress pAddress(const uint8_t* bytes) {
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
    static std::shared_ptr<const Qor_FirmwareImage> pBootloader() {
        const Qor_FirmwareHolderEntry* holder = Qor_FirmwareRegistry::holder(T::BootloaderHolder);
        return holder ? Qor_FirmwareRegistry::image(*holder, 0) : nullptr;
    }
    void pRefreshCurrentIpConf() {
        bool enabled = false, dhcp = false;
        Qor_HostAddress address, mask, gateway;
        std::vector<uint8_t> mac;
        std::list<Qor_HostAddress> dns;
        getCurrentIpConf(0, enabled, dhcp, address, mask, gateway, mac, dns);
    }
    // While the firmware polls, the state is read (vendor 0x08) at most every 10 ms; a failed
    // read keeps the last state and fails the caller.
    bool pPoll() {
        if (!usePortPolling()) return true;
        const auto now = std::chrono::steady_clock::now();
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        if (_polled && now - _lastPoll < std::chrono::milliseconds(PollingIntervalMs)) return true;
        std::vector<uint8_t> state(T::PortBytes);
        if (!readWholeVendorRequest(RequestPortState, 0, 0, state.data(),
                                    static_cast<uint32_t>(state.size()), RequestTimeoutMs,
                                    "Short port state")) {
            return false;
        }
        _polled = true;
        _lastPoll = now;
        Port::updateAllIoPort(state);
        return true;
    }

    EthernetRequests _ethernet;
    InternetRequests _internet;
    Qor_HostAddress _currentAddress;
    Qor_HostAddress _currentMask;
    std::vector<std::unique_ptr<Qor_FileManagerInterface>> _drives;
    bool _polled = false;
    std::chrono::steady_clock::time_point _lastPoll;
};
