#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Cryptography/Qor_SecretValue.h"
#include "OrbDevices/Drune3/Qor_Drune3A.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbMarrowNxpDevice.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbOrbDhRsaCryptography.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbOrbEccCryptography.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbXsaFileManagedDevice.h"
#include "OrbDevices/OrbUsb/Drune3/Qor_Drune3A_Capsens.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbCloud.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbVrInternetInterface.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbEthernetInterface.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbIoPortDevice.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbRtc.h"
#include "OrbDevices/Qor_FirmwareChannelModel.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_SsaForFileManagerDevices.h"
#include "OrbDevices/Qor_WallControllerGenders.h"
#include "OrbDevices/Qor_XsaDevice.h"

// A Drune3A wall controller on USB (product 0x0481, its bootloader 0x0480; device type 41).
// The firmware (binary-coded decimal, 0x0210 is 2.10) decides: ten buttons and the colour
// wheel from 1.01, DHCP release and the touch-key update from 1.07, the ECC stream link from
// 2.00 (DH-RSA-1024 below, keyed at every full open, which fails without the key), the FAT
// store, internet, disk and the live IP configuration from 2.10, RDM from 2.20, the cloud PIN
// from 3.00. The link constants are secrets: "drune3a_usb.rsa_n" (128 bytes) and
// "drune3a_usb.ecc_qf" (33 bytes).
class Qor_Drune3AUsb
    : public Qor_Drune3A,
      public Qor_FirmwareChannelModel<Qor_OrbMarrowNxpDevice, Qor_Drune3A_Firmware>,
      public Qor_UsbXsaFileManagedDevice<Qor_SsaForFileManagerDevices>,
      public Qor_XsaDevice<Qor_DmxSampledStandAloneInterface>,
      public Qor_UsbOrbDhRsaCryptography<1024u>,
      public Qor_UsbOrbEccCryptography,
      public Qor_UsbRtc,
      public Qor_UsbEthernetInterface,
      public Qor_Drune3A_Capsens,
      public Qor_OrbUsbVrInternetInterface,
      public Qor_UsbIoPortDevice<4>,
      public Qor_OrbUsbCloud {
public:
    static constexpr uint16_t Pid = 0x0481;
    static constexpr uint16_t BootPid = 0x0480;
    static constexpr uint32_t UniverseCount = 2;
    static constexpr uint32_t FirmwarePanel = 0x0101;
    static constexpr uint32_t FirmwareDhcpRelease = 0x0107;
    static constexpr uint32_t FirmwareEcc = 0x0200;
    static constexpr uint32_t FirmwareFat = 0x0210;
    static constexpr uint32_t FirmwareRdm = 0x0220;
    static constexpr uint32_t FirmwareCloudPin = 0x0300;
    // Touch keys of later serials only can take a new image.
    static constexpr uint32_t CapsensSerialAbove = 653000;
    static constexpr uint8_t RequestCurrentIp = 0x53;
    static constexpr uint32_t CurrentIpSize = 22;
    static constexpr uint32_t ButtonCount = 10;

    // Universe 0 on endpoints 0x02/0x82, universe 1 on 0x05/0x85; output only, RDM from 2.20.
    class Qor_Drune3DmxUniverse : public Qor_OrbMarrowNxpDevice::Qor_OrbMarrowNxpDmxUniverse {
    public:
        Qor_Drune3DmxUniverse(uint32_t index, Qor_Drune3AUsb* device, const DongleInfo* info);
        ~Qor_Drune3DmxUniverse() override;
        uint32_t getHwDmxBufferSize() const override { return 512; }
        std::set<Qor_IoGender> getIoGenders() const override {
            return Qor_wallControllerIoGenders(getIndexInDevice());
        }
        bool encryptDmxBuffer(uint8_t* bytes, uint32_t length) override;
        bool isIoModeSupported(Qor_IoMode mode) const override;

    private:
        Qor_Drune3AUsb* _drune;
    };

    Qor_Drune3AUsb(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Drune3AUsb() override;
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    static bool performStaticTest();

    using Qor_Drune3A::getSettingValue;
    using Qor_Drune3A::setDmxSettings;
    using Qor_Drune3A::setSettingValue;
    using Qor_OrbDevice::isConfigUpToDate;
    using Qor_OrbMarrowNxpDevice::getInterface;
    using Qor_OrbMarrowNxpDevice::isDeviceSideBackwardCompatibilitySupported;

    // Identity.
    uint16_t getPid() const override { return Pid; }
    uint16_t getBootLoaderPid() const override { return BootPid; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Drune3A; }
    uint32_t getReloadTime() override { return 1200; }
    std::string getSVG() const override;
    uint32_t getUniversesCount() override { return UniverseCount; }
    std::string getInterfaceName() const override {
        return Qor_DmxSampledStandAloneInterface::getInterfaceName();
    }

    // Open, close and interfaces.
    bool initializeBusyDevice() override { return Qor_OrbDevice::initializeBusyDevice(); }
    bool initialize(bool full) override;
    void pClose(Qor_DeviceState finalState, Qor_ErrorCode error) override;
    QOR_INTERFACE_TABLE(Qor_Drune3AUsb);
    bool enterBootloaderMode(bool emitHotPlug, uint8_t index) override;

    // The record, read to the firmware's generation; the rest stays zero.
    bool isConfigUpToDate(bool reload) override;
    bool initMemberFromConfiguration(const GeneralConf& record) override;
    uint32_t getUsbRecordSize() const;
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;
    // The device lock before the universe table's, as a universe loads the record under it.
    Qor_DmxUniverse* getDmxUniverse(uint32_t index) override;
    // The link of the firmware: DH-RSA below 2.00, the ECC stream from it.
    bool encryptBuffer(uint8_t* bytes, uint32_t length);

    // Firmware.
    uint32_t getCompatibleFirmwareMax() const override { return StableFirmwareVersion; }
    bool isModuleVersionSupported(uint8_t) const override { return false; }

    // Shows come from the library's writers only.
    bool writeEmptyShow() override { return pNotCarried(); }
    bool writeDemoShow() override { return pNotCarried(); }

    // Capabilities.
    bool isDeviceSideBackwardCompatibilitySupported() override {
        return pFirmware() >= FirmwarePanel;
    }
    bool isGetHardwareUIDSupported() override { return pFirmware() >= FirmwareEcc; }
    bool isCloudPinCodeSupported() override { return pFirmware() >= FirmwareCloudPin; }
    bool isFindMeQuerySupported() override { return isFindMeQueryFirmware(); }
    const Qor_OrbInternetInterface::Fields* getInternetRecordFields() const override {
        return &Qor_OrbInternetInterface::Fields_Drune3A;
    }

    // Link constants; null with the secret's error when not provisioned.
    const DIGIT_T* getRsaN() override { return reinterpret_cast<const DIGIT_T*>(_rsaN.get()); }
    const uint8_t* getEccQf() override { return _eccQf.get(); }

    // Panel: buttons on report bytes 1 and 2 (a 0 bit is pressed), the colour wheel touched by
    // bit 2 of byte 2 and placed by byte 3.
    unsigned int getButtonCount() const override;
    std::string getButtonName(unsigned int index) const override;
    bool readButtonState(unsigned int index, bool& pressed) override;
    unsigned int getSliderCount() const override;
    std::string getSliderName(unsigned int index) const override;
    unsigned int getSliderMax(unsigned int index) const override;
    bool readSliderState(unsigned int index, bool& touched, unsigned int& value) override;

    // The touch-key controller, peripheral 0 "Capsens".
    CapsensFirmware getCapsensFirmware() const override { return capsensFirmware(); }
    bool canUpdateCapsens();
    uint32_t getPeripheralFirmwareCount() override { return 1; }
    std::string getPeripheralName(uint32_t index) override;
    bool canUpdatePeripheral(uint32_t index) override;
    bool needUpdatePeripheral(uint32_t index) override;
    // Refused (19) before anything is sent while no image is provisioned.
    bool updatePeripheral(uint32_t index, bool force) override;

    // Network: the record's flags, the live addresses (0x53) and the MAC over USB.
    bool isDhcpReleaseSupported() override { return pFirmware() >= FirmwareDhcpRelease; }
    bool isDnsSupported() override { return pFirmware() >= FirmwareFat; }
    bool getCurrentIpConf(uint32_t adapter, bool& ethernetEnabled, bool& dhcpEnabled,
                          Qor_HostAddress& address, Qor_HostAddress& mask, Qor_HostAddress& gateway,
                          std::vector<uint8_t>& mac,
                          std::list<Qor_HostAddress>& dnsServers) override;
    bool getNetworkStatus(NetworkStatus& status) override;
    Qor_HostAddress getLocalNetworkAddress() override;
    Qor_HostAddress getNetworkMask() override;

protected:
    bool pSetMode(Mode mode) override;
    bool pRestartAfterStore() override { return pRestart(false, true); }
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override;

private:
    static bool pNotCarried();
    // The live configuration the last read left (address, mask, DNS list).
    struct CurrentIp {
        bool enabled = false, dhcp = false;
        Qor_HostAddress address, mask, gateway;
        std::vector<uint8_t> mac;
        std::list<Qor_HostAddress> dns;
    };
    void pRefreshCurrentIp();

    CurrentIp _current;
    // The store of the current open: the device lists it, this class owns it.
    std::unique_ptr<Qor_FileManagerInterface> _files;
    Qor_SecretValue _rsaN{"drune3a_usb.rsa_n", 128, Qor_SecretValue::LittleEndianNumber};
    Qor_SecretValue _eccQf{"drune3a_usb.ecc_qf", 33};
};
