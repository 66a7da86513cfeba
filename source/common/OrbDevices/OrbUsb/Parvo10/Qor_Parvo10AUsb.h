#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Cryptography/Qor_SecretValue.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbZuvDevice.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbCsaDevice.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbOrbEccCryptography.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbAt.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbCloud.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbEsp82xx.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbIoPortDevice.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbRtc.h"
#include "OrbDevices/Parvo10/Qor_Parvo10A.h"
#include "OrbDevices/Qor_FirmwareChannelModel.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_OrbInternetInterface.h"
#include "OrbDevices/Qor_XsaDevice.h"
#include "Runtime/Qor_StaticTest.h"

class Qor_DmxTuning;

// A Parvo 10A on USB (product id 0x0611, device type 57): the model layer's record, settings
// and NSA adapter over the newer USB base; two universes under the ECC stream link keyed at
// every full open from "parvo10a.ecc_qf" (33 bytes), the compiled show memory, three polled
// port bytes (sixteen lines, four buttons), the clock, the Wi-Fi module behind its AT
// endpoints 0x03/0x83, cloud from firmware 0x100, and the bootloader behind the old-keys
// firmware. The default access-point password is "parvo10a.default_ap_password".
class Qor_Parvo10AUsb : public Qor_Parvo10A,
                        public Qor_FirmwareChannelModel<Qor_OrbUsbZuvDevice, Qor_Parvo10A_Firmware>,
                        public Qor_UsbCsaDevice,
                        public Qor_UsbIoPortDevice<3>,
                        public Qor_UsbOrbEccCryptography,
                        public Qor_UsbRtc,
                        public Qor_OrbUsbAt,
                        public Qor_OrbUsbEsp82xx,
                        public Qor_OrbUsbCloud {
    using UsbBase = Qor_FirmwareChannelModel<Qor_OrbUsbZuvDevice, Qor_Parvo10A_Firmware>;

public:
    static constexpr uint16_t Pid = 0x0611;
    static constexpr uint16_t BootPid = 0x0610;
    static constexpr uint32_t WifiFirmware = 0x10;
    static constexpr uint32_t SelfTestFirmware = 0x20;
    static constexpr uint32_t InternetFirmware = 0x100;
    static constexpr uint32_t SerialOwnAdapterType = 200000;
    static constexpr uint32_t SerialOwnApPassword = 179001;
    static constexpr uint32_t OldWifiRestartPauseMs = 5000;

    // One line: endpoints by index, female, RDM from 0x10, self test from 0x20, two-stop-bit
    // timing whose channel count can change from 0x10.
    class Qor_Parvo10AUsbDmxUniverse : public Qor_OrbMarrowNxpDevice::Qor_OrbMarrowNxpDmxUniverse {
    public:
        Qor_Parvo10AUsbDmxUniverse(uint32_t index, bool channelTuning, Qor_Parvo10AUsb* device,
                                   const DongleInfo& info);
        ~Qor_Parvo10AUsbDmxUniverse() override;
        bool isIoModeSupported(Qor_IoMode mode) const override;
        Qor_DmxTuning* getTuning() override;
        std::set<Qor_IoGender> getIoGenders() const override { return {IoGender_XlrFemale}; }
        uint32_t getHwDmxBufferSize() const override { return 512; }
        bool isDmxSelfTestSupported() override;
        bool encryptDmxBuffer(uint8_t* bytes, uint32_t length) override;

    private:
        Qor_Parvo10AUsb* _parvo;
        const uint32_t _index;
        const bool _channelTuning;
        std::unique_ptr<Qor_DmxTuning> _tuning;
    };

    Qor_Parvo10AUsb(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Parvo10AUsb() override;
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);

    using Qor_OrbDevice::isConfigUpToDate;
    using Qor_OrbUsbZuvDevice::getInterface;
    QOR_INTERFACE_TABLE(Qor_Parvo10AUsb);
    std::string getInterfaceName() const override {
        return Qor_DmxComputedStandAloneInterface::getInterfaceName();
    }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Parvo10A; }
    std::string getSVG() const override;
    uint16_t getPid() const override { return Pid; }
    uint16_t getBootLoaderPid() const override { return BootPid; }
    uint32_t getAsyncUsbDmxOutSupport() override { return 0; }
    uint32_t getUniversesCount() override { return UniverseCount; }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;
    bool initializeBusyDevice() override { return Qor_OrbDevice::initializeBusyDevice(); }
    bool isConfigUpToDate(bool force) override;
    bool initMembersFromConfiguration(const Configuration& record);
    // Null with the secret's error when the point is not provisioned.
    const uint8_t* getEccQf() override { return _eccQf.get(); }

    // The model layer's answers where the USB bases have their own.
    void getSettingValue(uint32_t id, Qor_Variant& value) override {
        getTransportSettingValue(*this, id, value);
    }
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override {
        return setTransportSettingValue(*this, id, value);
    }
    bool setDmxSettings(uint32_t index, const DMXConf& conf) override {
        return Qor_Parvo10A::setDmxSettings(index, conf);
    }
    using Qor_OrbDmxDevice::setDmxSettings;
    bool loadExternalConfiguration(const std::vector<uint8_t>& record) override {
        return Qor_Parvo10A::loadExternalConfiguration(record);
    }
    void declareSettings() override { Qor_Parvo10A::declareSettings(); }
    bool storeSettings(bool withoutRestart) override {
        return Qor_Parvo10A::storeSettings(withoutRestart);
    }
    bool reloadSettings() override { return Qor_Parvo10A::reloadSettings(); }
    bool restoreDefaultSettings(bool withoutRestart) override {
        return Qor_Parvo10A::restoreDefaultSettings(withoutRestart);
    }
    bool updateAllFirmwares(Qor_FirmwareChannel channel, bool force) override {
        return Qor_Parvo10A::updateAllFirmwares(channel, force);
    }
    uint32_t getSerialMin() const override { return SerialMin; }
    uint32_t getSerialMax() const override { return SerialMax; }
    uint32_t getConfigurationSize() const override { return ConfigurationSize; }
    int getAdvancedRtcSupport() const override { return 2; }
    bool isGetSetRtcAvailable() override { return true; }

    // Ports: sixteen lines in bytes 0 and 1, buttons in byte 2, all active low.
    unsigned int getButtonCount() const override { return 4; }
    std::string getButtonName(unsigned int index) const override;
    unsigned int getMaxPortCount() const override { return 0xFFFF; }
    bool readButtonState(unsigned int index, bool& pressed) override;
    bool readPort(unsigned int& value) override;

    // Firmware: the getters are the channel holder's.
    bool isModuleVersionSupported(uint8_t module) const override;
    uint32_t getPeripheralFirmwareCount() override { return 1; }
    bool canUpdatePeripheral(uint32_t index) override;
    bool needUpdatePeripheral(uint32_t index) override;
    bool updatePeripheral(uint32_t index, bool force) override;
    // The bootloader image and its key are provisioned data this build does not carry.
    bool canUpdateBootloader() override { return true; }
    int64_t getLibraryBootloaderDate() const override { return 1616495643; }
    uint32_t getLibraryBootloaderVersion() const override { return 0x0200; }
    uint32_t getLibraryBootloaderSize() const override { return 0x3000; }
    const uint8_t* getLibraryBootloaderData() const override { return nullptr; }
    const uint8_t* getLibraryBootloaderKey() const override { return nullptr; }
    // Below the old-keys firmware the device first takes the OLD KEYS image; only then, or
    // when that update fails as too old (36), the bootloader is written.
    bool updateBootloader() override;
    // The Wi-Fi driver stops before the device leaves for its bootloader.
    Qor_Device* enterBootloaderModeAndGetDevice(bool emitHotPlug) override;
    static bool performStaticTest() {
        return Qor_StaticTest::firmwareVersions(TestingFirmwareVersion, StableFirmwareVersion,
                                                FirmwareVersionMin);
    }

    // Wi-Fi, AT channel, internet.
    uint8_t writeEndpointForAtCommand() const override { return 0x03; }
    uint8_t readEndpointForAtCommand() const override { return 0x83; }
    uint32_t getWifiAdapterType() override;
    bool reInitWifi() override;
    std::string getDefaultPassword() override;
    bool isFindMeQuerySupported() override { return pFirmwareAtLeast(InternetFirmware); }
    bool isCloudPinCodeSupported() override { return pFirmwareAtLeast(InternetFirmware); }
    const Qor_OrbInternetInterface::Fields* getInternetRecordFields() const override {
        return &Qor_OrbInternetInterface::Fields_Parvo10A;
    }

    // Compiled show memory.
    int32_t getShowVersionIntoDevice() override {
        return Qor_CsaForCsaDevices::getShowVersionIntoDevice();
    }

protected:
    bool initialize(bool full) override;
    void pClose(Qor_DeviceState finalState, Qor_ErrorCode error) override;
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }
    bool pRestartAfterStore() override { return pRestart(false, true); }
    // Tests cut the old firmware's Wi-Fi restart pause short.
    virtual uint32_t pOldWifiRestartPauseMs() const { return OldWifiRestartPauseMs; }

private:
    bool pFirmwareAtLeast(uint32_t version) const { return getDeviceFirmwareVersion() >= version; }

    Qor_SecretValue _eccQf{"parvo10a.ecc_qf", 33};
};
