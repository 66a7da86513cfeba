#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <vector>

#include "Interfaces/Qor_MultiDriveInterface.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbHsUsbZuvDevice.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbEccAesCryptography.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbCloud.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbVrInternetInterface.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbEthernetInterface.h"
#include "OrbDevices/Parvo11/Qor_Parvo11.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_NsaForFileManagerDevices.h"

class Qor_DmxTuning;
class Qor_IoPortInterface;

// The USB transport of the Parvo 11 models: the high-speed protocol with the family base,
// the 274- or 284-byte record read from the device's memory by firmware, DMX as high-speed
// packets under the ECC/AES-128 link agreed at every full open, NSA shows on the card's FAT
// store, the current IP configuration and MAC by vendor request, the bootloader update
// behind the old-keys firmware. Only a virtual base of a model leaf.
class Qor_Parvo11Usb : public Qor_OrbHsUsbZuvDevice,
                       public virtual Qor_Parvo11,
                       public Qor_NsaForFileManagerDevices,
                       public Qor_OrbUsbEccAesCryptography,
                       public Qor_MultiDriveInterface,
                       public Qor_OrbUsbCloud {
public:
    static constexpr uint8_t BulkInEndPoint = 0x81;
    static constexpr uint8_t BulkOutEndPoint = 0x01;
    static constexpr uint32_t EraseTimeoutMs = 28800;
    static constexpr uint32_t FormatTimeoutMs = 30000;
    static constexpr uint32_t ModuleVersionFirmware = 0x0105;
    // Firmware below this stores the shorter, original record.
    static constexpr uint32_t RecordFirmware = 0x0100;

    // One universe: high-speed packets, female connector, two-stop-bit timing.
    class Qor_Parvo11DmxUniverse : public Qor_OrbHsUsbZuvDevice::Qor_OrbHighSpeedDmxUniverse {
    public:
        Qor_Parvo11DmxUniverse(uint32_t index, Qor_Parvo11Usb* device, const DongleInfo& info);
        ~Qor_Parvo11DmxUniverse() override;
        std::set<Qor_IoGender> getIoGenders() const override { return {IoGender_XlrFemale}; }
        uint32_t getHwDmxBufferSize() const override { return 512; }
        bool isDmxSelfTestSupported() override { return true; }
        // The packet layer carries the link cipher: nothing of its own.
        bool encryptDmxBuffer(uint8_t*, uint32_t) { return false; }
        bool isDmxTuningSupported() const override { return true; }
        Qor_DmxTuning* getTuning() override;
        void startAsOutput() { _ioMode = IoMode_Output; }

    private:
        Qor_Parvo11Usb* _parvo;
        std::unique_ptr<Qor_DmxTuning> _tuning;
    };

    ~Qor_Parvo11Usb() override;

    using Qor_OrbHsUsbZuvDevice::getInterface;
    QOR_INTERFACE_TABLE(Qor_Parvo11Usb);
    bool isConfigUpToDate(bool reload) override;
    using Qor_OrbDevice::isConfigUpToDate;
    bool initMemberFromConfiguration(const Qor_Parvo11::Configuration_100& record) override;
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;
    uint32_t getUniversesCount() override = 0;

    uint32_t getReloadTime() override { return 1200; }
    uint32_t getAsyncUsbDmxOutSupport() override { return 0; }
    uint8_t getUsbAsyncBulkInEndPoint() const override { return BulkInEndPoint; }
    uint8_t getUsbAsyncBulkOutEndPoint() const override { return BulkOutEndPoint; }
    bool isDeviceSideBackwardCompatibilitySupported() override { return true; }
    bool isScreenTestSupported() override { return false; }
    bool isModuleVersionSupported(uint8_t module) const override;
    bool isGetHardwareUIDSupported() override { return true; }
    Qor_WString getDriveName(uint64_t drive) const override;
    static bool performStaticTest() { return true; }

    // Firmware below 1.14 takes the old-keys firmware first; only then, or when that update
    // fails as too old (36), the bootloader is written.
    bool updateBootloader() override;
    bool canUpdateBootloader() override { return true; }
    uint32_t getLibraryBootloaderVersion() const override { return 0x0200; }
    int64_t getLibraryBootloaderDate() const override { return 1614181423; }
    // The family's bootloader image (0x7000 bytes) and its key block (33 bytes at least) are
    // the maker's data: none is built in, the application provides them. False, nothing
    // kept, for other sizes.
    static constexpr uint32_t BootloaderImageSize = 0x7000;
    static constexpr uint32_t BootloaderKeySize = 33;
    static bool provideBootloader(std::vector<uint8_t> image, std::vector<uint8_t> key);
    uint32_t getLibraryBootloaderSize() const override;
    const uint8_t* getLibraryBootloaderData() const override;
    const uint8_t* getLibraryBootloaderKey() const override;

    // Ethernet: the stored settings of the record, the live ones and the MAC over USB.
    bool isDhcpReleaseSupported() override { return true; }
    bool isDnsSupported() override { return true; }
    bool getCurrentIpConf(uint32_t adapter, bool& enabled, bool& dhcp, Qor_HostAddress& address,
                          Qor_HostAddress& mask, Qor_HostAddress& gateway,
                          std::vector<uint8_t>& mac, std::list<Qor_HostAddress>& dns) override;
    bool getNetworkStatus(NetworkStatus& status) override;
    // The last address and mask read from the device (a failed read keeps them).
    Qor_HostAddress getLocalNetworkAddress() override;
    Qor_HostAddress getNetworkMask() override;
    bool getMac(std::vector<uint8_t>& mac) override { return _ethernet.getMac(mac); }
    bool getMac(uint32_t adapter, std::vector<uint8_t>& mac) override {
        return _ethernet.getMac(adapter, mac);
    }
    bool checkNetworkConnection(uint64_t& replyTimeUs) override {
        return _ethernet.checkNetworkConnection(replyTimeUs);
    }
    bool releaseDhcp() override { return _ethernet.releaseDhcp(); }
    int32_t getNetworkAdapterId() override { return 0; }
    bool isCloudPinCodeSupported() override { return true; }
    // Internet: the UPnP record over USB.
    bool getUpnpInformations(UpnpInformations& informations) override {
        return _internet.getUpnpInformations(informations);
    }
    bool isInternetControl() override { return _internet.isInternetControl(); }
    Qor_HostAddress getInternetAddress() override { return _internet.getInternetAddress(); }
    uint16_t getInternetPort() override { return _internet.getInternetPort(); }

    // Stand-alone play and the show on the card.
    bool enterStandAloneMode() override;
    bool leaveStandAloneMode() override;
    bool isInStandAloneMode() override { return getMode() == Mode_StandAlone; }
    bool eraseShow() override;
    virtual bool formatMemory_OldWay();
    virtual bool formatMemory_withStatus();

    // The link-cipher constants of the model.
    const uint8_t* getEccQf() override = 0;
    const uint8_t* getIV() override = 0;

protected:
    Qor_Parvo11Usb(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);

    bool initialize(bool full) override;
    void pClose(Qor_DeviceState finalState, Qor_ErrorCode error) override;
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override;
    // The leaf's port interface.
    virtual Qor_IoPortInterface* pIoPort() = 0;

private:
    // The USB Ethernet requests (MAC, DHCP release, reachability), asked on the device's
    // behalf: the device's own Ethernet interface is the family's.
    class EthernetRequests : public Qor_UsbEthernetInterface {
    public:
        explicit EthernetRequests(Qor_OrbUsbDevice* device)
            : Qor_Object("Qor_Parvo11Usb::EthernetRequests"), Qor_UsbEthernetInterface(device) {}
        bool isDhcpReleaseSupported() override { return true; }
    };

    // The UPnP record over USB, asked on the device's behalf likewise.
    class InternetRequests : public Qor_OrbUsbVrInternetInterface {
    public:
        explicit InternetRequests(Qor_OrbUsbDevice* device)
            : Qor_Object("Qor_Parvo11Usb::InternetRequests"),
              Qor_OrbUsbVrInternetInterface(device) {}
        // Its settings are the device's, never read through it.
        const Fields* getInternetRecordFields() const override { return nullptr; }
    };

    bool pSwitchMode(Mode mode);
    // Reads the current configuration for its address and mask; a failure keeps the last.
    void pRefreshCurrentIpConf();

    EthernetRequests _ethernet;
    InternetRequests _internet;
    Qor_HostAddress _currentAddress;
    Qor_HostAddress _currentMask;
    std::unique_ptr<Qor_FileManagerInterface> _card;
};
