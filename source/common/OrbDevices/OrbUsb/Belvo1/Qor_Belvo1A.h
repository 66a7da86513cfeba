#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Cryptography/Qor_SecretValue.h"
#include "OrbDevices/Belvo1/Qor_Belvo1AConfiguration.h"
#include "OrbDevices/Belvo1/Qor_Belvo1A_Firmware.h"
#include "OrbDevices/OrbUsb/Qor_OrbUsbZuvDevice.h"
#include "OrbDevices/OrbUsb/Qor_UsbIoPortDevice.h"
#include "OrbDevices/OrbUsb/Qor_UsbOrbEccCryptography.h"
#include "Qor_SettingItemChanger.h"

// The Belvo1A console over USB (release 0x90 and up): one universe enciphered under the
// ECC stream link (the device's public key is the secret "belvo1a.ecc_qf"), the 90-byte
// record, the "Next" button on the second port byte and three input ports.
class Qor_Belvo1A : public Qor_OrbUsbZuvDevice,
                    public Qor_Belvo1A_Firmware,
                    public Qor_UsbIoPortDevice<2>,
                    public Qor_UsbOrbEccCryptography,
                    public Qor_SettingItemChanger {
public:
    class Qor_BelvoDmxUniverse;
    using Configuration = Qor_Belvo1AConfiguration;
    static const Configuration& DefaultConfiguration;
    static constexpr DefaultConfigVariant DefaultConfigKind = DefaultConfig_Standard;
    static constexpr uint16_t Pid = 0x0541;
    static constexpr uint16_t BootPid = 0x0540;
    static constexpr uint32_t SerialMin = 800001;
    static constexpr uint32_t SerialMax = 900000;
    static constexpr uint32_t ConfigurationSize = 90;
    static constexpr uint16_t FirstReleaseOfThisModel = 0x90;
    static constexpr uint32_t RdmFirmware = 0x0100;
    static constexpr uint32_t StartSceneNotListed = 0xFFFE;
    enum Uid : uint32_t { SUID_Name = 0, SUID_StartingScene = 32 };

    Qor_Belvo1A(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Belvo1A() override;
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);

    uint16_t getPid() const override { return Pid; }
    uint16_t getBootLoaderPid() const override { return BootPid; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Belvo1A; }
    std::string getSVG() const override;
    uint32_t getSerialMin() const override { return SerialMin; }
    uint32_t getSerialMax() const override { return SerialMax; }
    uint32_t getConfigurationSize() const override { return ConfigurationSize; }
    uint32_t getUniversesCount() override { return 1; }
    uint32_t getAsyncUsbDmxOutSupport() override { return 0; }
    bool initializeBusyDevice() override { return Qor_OrbDevice::initializeBusyDevice(); }

    using Qor_OrbUsbZuvDevice::getInterface;
    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;

    bool isConfigUpToDate(bool reload) override;
    using Qor_OrbDevice::isConfigUpToDate;
    bool initMemberFromConfiguration(const Configuration& record);
    // Fewer than 90 bytes: false, nothing changes; bytes past 90 are not looked at.
    bool loadExternalConfiguration(const std::vector<uint8_t>& record) override;
    const Configuration& getConfiguration() const { return _configuration; }
    bool setDmxSettings(uint32_t index, const DMXConf& conf) override;
    using Qor_OrbDmxDevice::setDmxSettings;
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;

    void declareSettings() override;
    bool storeSettings(bool) override;
    bool restoreDefaultSettings(bool) override;
    void getSettingValue(uint32_t id, Qor_Variant& value) override;
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override;

    using Firmware = Qor_FirmwareChannelTable<Qor_Belvo1A_Firmware>;
    uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel channel) const override {
        return Firmware::version(channel);
    }
    int64_t getLibraryFirmwareDate(Qor_FirmwareChannel channel) const override {
        return Firmware::date(channel);
    }
    uint32_t getFirmwareSize(Qor_FirmwareChannel channel) const override {
        return Firmware::size(channel);
    }
    const uint8_t* getFirmware(Qor_FirmwareChannel channel) const override {
        return Firmware::image(channel);
    }
    const uint8_t* getFirmwareKey(Qor_FirmwareChannel channel) const override {
        return Firmware::key(channel);
    }
    std::string getUserFirmwareChannelName(Qor_FirmwareChannel channel) const override {
        return channelName(channel);
    }
    uint32_t getBackwardCompatibleFirmwareMin() const override { return FirmwareVersionMin; }
    uint32_t getCompatibleFirmwareMax() const override { return FirmwareVersionMax; }
    // Only an image of this model's own firmware (0x90 and up) is written: 19 otherwise.
    bool updateFirmware(Qor_FirmwareChannel channel) override;
    bool isModuleVersionSupported(uint8_t module) const override {
        return module == 0 && getDeviceFirmwareVersion() > 0x00FF;
    }
    static bool performStaticTest() {
        return TestingFirmwareVersion >= StableFirmwareVersion &&
               StableFirmwareVersion >= FirmwareVersionMin;
    }

    unsigned int getButtonCount() const override { return 1; }
    // One button: other indices are 23, an empty name and false.
    std::string getButtonName(unsigned int index) const override;
    bool readButtonState(unsigned int index, bool& pressed) override;
    unsigned int getMaxPortCount() const override { return 3; }

    // Null with the secret's error when the key is not provisioned.
    const uint8_t* getEccQf() override { return _eccQf.get(); }

protected:
    bool initialize(bool full) override;
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }
    Configuration _configuration{};

private:
    Qor_SecretValue _eccQf{"belvo1a.ecc_qf", 33};
};

static_assert(sizeof(Qor_Belvo1A::Configuration) == Qor_Belvo1A::ConfigurationSize);

// The console's one universe: its frames go out under the device's link.
class Qor_Belvo1A::Qor_BelvoDmxUniverse
    : public Qor_OrbMarrowNxpDevice::Qor_OrbMarrowNxpDmxUniverse {
public:
    Qor_BelvoDmxUniverse(Qor_Belvo1A* device, const DongleInfo& info);
    uint32_t getHwDmxBufferSize() const override { return 512; }
    std::set<Qor_IoGender> getIoGenders() const override { return {IoGender_XlrFemale}; }
    bool isIoModeSupported(Qor_IoMode mode) const override;
    bool isDmxSelfTestSupported() override { return _belvo->getDeviceFirmwareVersion() > 0x00FF; }
    bool encryptDmxBuffer(uint8_t* bytes, uint32_t length) override;

private:
    Qor_Belvo1A* _belvo;
};
