#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Cryptography/Qor_SecretValue.h"
#include "ObjectModel/Qor_SettingItemChanger.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbMarrowNxpDevice.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbCsaDevice.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbOrbEccCryptography.h"
#include "OrbDevices/OrbUsb/Drune4/Qor_Drune4AConfiguration.h"
#include "OrbDevices/OrbUsb/Drune4/Qor_Drune4A_Capsens.h"
#include "OrbDevices/OrbUsb/Drune4/Qor_Drune4A_Firmware.h"
#include "OrbDevices/OrbUsb/Drune4/Qor_Drune4PanelSettings.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbIoPortDevice.h"
#include "OrbDevices/Qor_FirmwareChannelModel.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "StandAlone/Interfaces/Qor_CsaSpecificationTemplate.h"
#include "StandAlone/Interfaces/Qor_NsaInterfaceForCsaDevices.h"

// The fourth-generation USB button panel: on/off, six scenes, "Hand", saturation and dimmer
// keys and a twelve-key touch wheel read from a 6-byte polled report; one output universe
// under the ECC stream link keyed at every full open from the provisioned point
// ("drune4a.ecc_qf"); a computed show of 36 scenes with its NSA adapter; the touch
// controller as peripheral "Capsens". A written record makes the panel restart by itself.
class Qor_Drune4A : public Qor_FirmwareChannelModel<Qor_OrbMarrowNxpDevice, Qor_Drune4A_Firmware>,
                    public Qor_UsbCsaDevice,
                    public Qor_Drune4A_Firmware,
                    public Qor_CsaSpecificationTemplateDevice<Qor_Drune4A>,
                    public Qor_UsbIoPortDevice<6>,
                    public Qor_UsbOrbEccCryptography,
                    public Qor_SettingItemChanger,
                    public Qor_Drune4A_Capsens,
                    public Qor_Drune4PanelSettings {
    using Device = Qor_FirmwareChannelModel<Qor_OrbMarrowNxpDevice, Qor_Drune4A_Firmware>;

public:
    class Qor_Drune4DmxUniverse;
    using Configuration_V0_90 = Qor_Drune4AConfiguration_V0_90;
    using Configuration_V0_01 = Qor_Drune4AConfiguration_V0_01;
    using Configuration = Configuration_V0_90;
    using DMXConf = Qor_OrbDevice::DMXConf;

    static constexpr uint16_t Pid = 0x0571;
    static constexpr uint16_t BootPid = 0x0570;
    static constexpr uint32_t SerialMin = 560001;
    static constexpr uint32_t SerialMax = 564000;
    static constexpr uint32_t ConfigurationSize = sizeof(Configuration_V0_90);
    static constexpr size_t PanelBlockOffset = 87;
    // The first firmware with the 96-byte record, settings stores and the RGBW choice.
    static constexpr uint32_t CurrentRecordFirmware = 144;
    static constexpr uint8_t RequestStackReady = 0x26;
    // A panel whose stack never says ready is given up on (17).
    static constexpr uint32_t StackReadyPollLimit = 1000;
    static constexpr uint64_t StackReadyTimeLimitMs = 5000;
    static constexpr uint32_t SettleMs = 100;
    static constexpr int32_t ErasedShowVersion = 511;
    static constexpr unsigned int ButtonCount = 24;
    static constexpr unsigned int SliderMax = 1529;
    static constexpr const char* EccSecret = "drune4a.ecc_qf";
    static const Configuration_V0_90 DefaultConfiguration;
    static const Configuration_V0_01 DefaultConfiguration_V0_01;
    static constexpr DefaultConfigVariant DefaultConfigKind = DefaultConfig_Standard;

    enum Uid : uint32_t { SUID_Name = 0, SUID_StartingSceneAfterPowerUp = 9 };

    Qor_Drune4A(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Drune4A() override;
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    static bool performStaticTest();

    uint16_t getPid() const override { return Pid; }
    uint16_t getBootLoaderPid() const override { return BootPid; }
    uint32_t getAsyncUsbDmxOutSupport() override { return 0; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Drune4A; }
    std::string getSVG() const override;
    uint32_t getSerialMin() const override { return SerialMin; }
    uint32_t getSerialMax() const override { return SerialMax; }
    uint32_t getUniversesCount() override { return 1; }
    bool isModuleVersionSupported(uint8_t) const override { return false; }
    bool initializeBusyDevice() override { return Qor_OrbDevice::initializeBusyDevice(); }
    std::string getInterfaceName() const override {
        return Qor_DmxComputedStandAloneInterface::getInterfaceName();
    }
    uint32_t getCsaVersion() const override {
        return getDeviceFirmwareVersion() >= CurrentRecordFirmware ? 3 : 2;
    }

    using Device::getInterface;
    QOR_INTERFACE_TABLE(Qor_Drune4A);
    Qor_NsaInterface* getNsaInterface() { return &_nsa; }
    // Null with the secret's error while the point is not provisioned.
    const uint8_t* getEccQf() override { return _eccQf.get(); }

    // Request 0x26 until the panel answers 0; bounded (17).
    bool isUsbStackReady() override;
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;
    bool updateFirmware(Qor_FirmwareChannel channel) override;

    // The touch controller, peripheral 0; other indices 23.
    CapsensFirmware getCapsensFirmware() const override { return capsensFirmware(); }
    uint32_t getPeripheralFirmwareCount() override { return 1; }
    std::string getPeripheralName(uint32_t index) override;
    bool canUpdatePeripheral(uint32_t index) override;
    bool updatePeripheral(uint32_t index, bool force) override;

    // Buttons and the colour wheel from report bytes 1 to 5; indices past them are 23.
    unsigned int getButtonCount() const override { return ButtonCount; }
    std::string getButtonName(unsigned int index) const override;
    bool readButtonState(unsigned int index, bool& pressed) override;
    unsigned int getSliderCount() const override { return 1; }
    std::string getSliderName(unsigned int index) const override;
    unsigned int getSliderMax(unsigned int index) const override;
    bool readSliderState(unsigned int index, bool& active, unsigned int& value) override;

    // The record: 618 bytes read below firmware 144, 96 from it.
    uint32_t getConfigurationSize() const override { return ConfigurationSize; }
    bool isConfigUpToDate(bool) override;
    using Qor_OrbDevice::isConfigUpToDate;
    bool initMemberFromConfiguration(const Configuration_V0_90& record);
    // Fewer than 96 bytes: false (28), nothing changes; another device's record is refused
    // (31), since loading takes its identity.
    bool loadExternalConfiguration(const std::vector<uint8_t>& record) override;
    const Configuration_V0_90& getConfiguration() const { return _configuration; }
    // Slots 0 to 2 of the record; past them 23.
    bool setDmxSettings(uint32_t index, const DMXConf& conf) override;
    using Qor_OrbDmxDevice::setDmxSettings;

    void declareSettings() override;
    void getSettingValue(uint32_t id, Qor_Variant& value) override;
    // A scene LED level outside the list is refused (23) and nothing changes.
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override;
    // Refused below firmware 144 (36). The panel restarts to take the record: the same
    // object follows it onto its returning connection.
    bool storeSettings(bool) override;
    bool reloadSettings() override;
    bool restoreDefaultSettings(bool) override;
    // The panel's six scene keys: the six-scene demonstration show.
    bool writeDemoShow() override { return writeDemoShow_6_Scenes(); }

protected:
    bool initialize(bool full) override;
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }

private:
    bool pIsCurrentRecord() const { return getDeviceFirmwareVersion() >= CurrentRecordFirmware; }
    bool pWriteDefaults();
    uint8_t* pPanelBlock() {
        return reinterpret_cast<uint8_t*>(&_configuration) + PanelBlockOffset;
    }

    Configuration_V0_90 _configuration{};
    Qor_SecretValue _eccQf{EccSecret, 33};
    Qor_NsaInterfaceForCsaDevices _nsa;
};

// The panel's one line: output only, on endpoints 0x02 and 0x82, frames under the link.
class Qor_Drune4A::Qor_Drune4DmxUniverse
    : public Qor_OrbMarrowNxpDevice::Qor_OrbMarrowNxpDmxUniverse {
public:
    Qor_Drune4DmxUniverse(uint32_t index, Qor_Drune4A* device, const DongleInfo& info);
    uint32_t getHwDmxBufferSize() const override { return 512; }
    bool isIoModeSupported(Qor_IoMode mode) const override;
    std::set<Qor_IoGender> getIoGenders() const override;
    bool encryptDmxBuffer(uint8_t* bytes, uint32_t length) override;

private:
    Qor_Drune4A* _panel;
};
