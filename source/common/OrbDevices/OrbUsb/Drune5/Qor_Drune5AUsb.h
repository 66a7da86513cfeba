#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Cryptography/Qor_SecretValue.h"
#include "OrbDevices/Drune5/Qor_Drune5A.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbMarrowNxpDevice.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbCsaDevice.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbOrbEccCryptography.h"
#include "OrbDevices/OrbUsb/Drune5/Qor_Drune5A_Capsens.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbAt.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbCloud.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbEsp82xx.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbIoPortDevice.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbRtc.h"
#include "OrbDevices/Qor_FirmwareChannelModel.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_OrbInternetInterface.h"
#include "OrbDevices/Qor_WallControllerGenders.h"
#include "OrbDevices/Qor_XsaDevice.h"

// A Drune5A wall controller on USB (product 0x0581, its bootloader 0x0580; device type 55):
// the model base's record, settings and NSA adapter over the NXP USB base; two output
// universes on endpoints 0x02 and 0x05 under the ECC stream link keyed at every full open
// from "drune5a_usb.ecc_qf" (33 bytes, a missing key fails the open); the panel's 24 keys and
// colour wheel from the 6-byte port report (a 1 bit is pressed); the clock, the Wi-Fi module
// behind its AT endpoints 0x08/0x88, the touch-key controller as peripheral 1. By firmware:
// RDM and the Wi-Fi restart from 0.10, self test and the touch-key question from 0.20,
// internet, find-me and the cloud PIN from 0.30.
class Qor_Drune5AUsb
    : public Qor_Drune5A,
      public Qor_FirmwareChannelModel<Qor_OrbMarrowNxpDevice, Qor_Drune5A_Firmware>,
      public Qor_UsbRtc,
      public Qor_UsbCsaDevice,
      public Qor_UsbOrbEccCryptography,
      public Qor_Drune5A_Capsens,
      public Qor_UsbIoPortDevice<6>,
      public Qor_OrbUsbAt,
      public Qor_OrbUsbEsp82xx,
      public Qor_OrbUsbCloud {
    using UsbBase = Qor_FirmwareChannelModel<Qor_OrbMarrowNxpDevice, Qor_Drune5A_Firmware>;

public:
    static constexpr uint16_t Pid = 0x0581;
    static constexpr uint16_t BootPid = 0x0580;
    static constexpr uint32_t WifiFirmware = 0x0010;
    static constexpr uint32_t SelfTestFirmware = 0x0020;
    static constexpr uint32_t InternetFirmware = 0x0030;
    static constexpr uint32_t ButtonCount = 24;
    static constexpr unsigned int SliderMax = 1529;

    // Universe 0 on endpoints 0x02/0x82, universe 1 on 0x05/0x85; output only.
    class Qor_Drune5DmxUniverse : public Qor_OrbMarrowNxpDevice::Qor_OrbMarrowNxpDmxUniverse {
    public:
        Qor_Drune5DmxUniverse(uint32_t index, Qor_Drune5AUsb* device, const DongleInfo& info);
        ~Qor_Drune5DmxUniverse() override;
        uint32_t getHwDmxBufferSize() const override { return 512; }
        bool isIoModeSupported(Qor_IoMode mode) const override;
        std::set<Qor_IoGender> getIoGenders() const override {
            return Qor_wallControllerIoGenders(getIndexInDevice());
        }
        bool encryptDmxBuffer(uint8_t* bytes, uint32_t length) override;
        bool isDmxSelfTestSupported() override;

    private:
        Qor_Drune5AUsb* _drune;
    };

    Qor_Drune5AUsb(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Drune5AUsb() override;
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    static bool performStaticTest() { return checkFirmwareConstants(true); }

    using Qor_OrbDevice::isConfigUpToDate;
    using Qor_OrbMarrowNxpDevice::getInterface;
    QOR_INTERFACE_TABLE(Qor_Drune5AUsb);
    std::string getInterfaceName() const override {
        return Qor_DmxComputedStandAloneInterface::getInterfaceName();
    }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Drune5A; }
    std::string getSVG() const override;
    uint16_t getPid() const override { return Pid; }
    uint16_t getBootLoaderPid() const override { return BootPid; }
    uint32_t getAsyncUsbDmxOutSupport() override { return 0; }
    uint32_t getUniversesCount() override { return UniverseCount; }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;
    bool initializeBusyDevice() override { return Qor_OrbDevice::initializeBusyDevice(); }
    bool isConfigUpToDate(bool force) override;
    bool initMemberFromConfiguration(const Configuration& record);
    // Null with the secret's error when the point is not provisioned.
    const uint8_t* getEccQf() override { return _eccQf.get(); }

    // The model base's answers where the USB bases have their own.
    void getSettingValue(uint32_t id, Qor_Variant& value) override;
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override;
    bool setDmxSettings(uint32_t index, const DMXConf& conf) override {
        return Qor_Drune5A::setDmxSettings(index, conf);
    }
    using Qor_OrbDmxDevice::setDmxSettings;
    bool loadExternalConfiguration(const std::vector<uint8_t>& record) override {
        return Qor_Drune5A::loadExternalConfiguration(record);
    }
    void declareSettings() override { Qor_Drune5A::declareSettings(); }
    bool storeSettings(bool withoutRestart) override {
        return Qor_Drune5A::storeSettings(withoutRestart);
    }
    bool reloadSettings() override { return Qor_Drune5A::reloadSettings(); }
    bool restoreDefaultSettings(bool withoutRestart) override {
        return Qor_Drune5A::restoreDefaultSettings(withoutRestart);
    }
    uint32_t getSerialMin() const override { return SerialMin; }
    uint32_t getSerialMax() const override { return SerialMax; }
    uint32_t getConfigurationSize() const override { return ConfigurationSize; }
    int getAdvancedRtcSupport() const override { return 2; }

    // Panel: keys on report bytes 1 to 3, the colour wheel's segments on byte 2's high half
    // and byte 3, its position on bytes 4 and 5 (at most 1529).
    unsigned int getButtonCount() const override { return ButtonCount; }
    std::string getButtonName(unsigned int index) const override;
    bool readButtonState(unsigned int index, bool& pressed) override;
    unsigned int getSliderCount() const override { return 1; }
    std::string getSliderName(unsigned int index) const override;
    unsigned int getSliderMax(unsigned int index) const override;
    bool readSliderState(unsigned int index, bool& touched, unsigned int& value) override;

    // Firmware: the getters are the channel holder's.
    bool isModuleVersionSupported(uint8_t module) const override;
    uint32_t getPeripheralFirmwareCount() override { return 2; }
    std::string getPeripheralName(uint32_t index) override {
        return Qor_Drune5A::getPeripheralName(index);
    }
    bool canUpdatePeripheral(uint32_t index) override;
    bool needUpdatePeripheral(uint32_t index) override;
    bool updatePeripheral(uint32_t index, bool force) override;
    CapsensFirmware getCapsensFirmware() const override { return capsensFirmware(); }
    bool needUpdateCapsens() override;
    // Brings the stored show to the new firmware's show version.
    bool updateFirmware(Qor_FirmwareChannel channel) override;
    // The Wi-Fi driver stops before the device leaves for its bootloader.
    Qor_Device* enterBootloaderModeAndGetDevice(bool emitHotPlug) override;

    // Wi-Fi, AT channel, internet.
    uint8_t writeEndpointForAtCommand() const override { return 0x08; }
    uint8_t readEndpointForAtCommand() const override { return 0x88; }
    uint32_t getWifiAdapterType() override { return getWifiAdapterTypeFromSn(getSerialNumber()); }
    bool reInitWifi() override;
    bool isFindMeQuerySupported() override { return pAtLeast(InternetFirmware); }
    bool isCloudPinCodeSupported() override { return pAtLeast(InternetFirmware); }
    const Qor_OrbInternetInterface::Fields* getInternetRecordFields() const override {
        return &Qor_OrbInternetInterface::Fields_Drune5A;
    }

    // Compiled show memory.
    int32_t getShowVersionIntoDevice() override {
        return Qor_CsaForCsaDevices::getShowVersionIntoDevice();
    }
    // The panel's scene keys: the six-scene demonstration show.
    bool writeDemoShow() override { return writeDemoShow_6_Scenes(); }

protected:
    bool initialize(bool full) override;
    void pClose(Qor_DeviceState finalState, Qor_ErrorCode error) override;
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }
    bool pRestartAfterStore() override { return pRestart(false, true); }

private:
    bool pAtLeast(uint32_t version) const { return getDeviceFirmwareVersion() >= version; }

    Qor_SecretValue _eccQf{"drune5a_usb.ecc_qf", 33};
};
