#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Cryptography/Qor_SecretValue.h"
#include "ObjectModel/Qor_SettingItemChanger.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbHsUsbZuvDevice.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbEccAesCryptography.h"
#include "OrbDevices/OrbUsb/Grendle/Qor_GrendleW1_Firmware.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbScreenInterface.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbIoPortDevice.h"
#include "OrbDevices/Qor_FirmwareChannelModel.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_OrbConfigurationHeader.h"

class Qor_DmxTuning;

// The GrendleW1 console over USB: four universes as high-speed packets enciphered under the
// ECC/AES-128 link (the secrets "grendlew1.ecc_qf" and "grendlew1.link_iv"), the 176-byte
// record of which the library changes only the name and the DMX timing, and a front panel of
// 38 buttons, four encoders and 37 LEDs whose 7-byte state the console pushes (never polled),
// and a 480 x 272 screen with 24-bit pixels and a backlight up to 99.
class Qor_GrendleW1
    : public Qor_FirmwareChannelModel<Qor_OrbHsUsbZuvDevice, Qor_GrendleW1_Firmware>,
      public Qor_GrendleW1_Firmware,
      public Qor_SettingItemChanger,
      public Qor_OrbUsbEccAesCryptography,
      public Qor_UsbIoPortDevice<7>,
      public Qor_OrbUsbScreenInterface {
public:
    static constexpr uint16_t ScreenWidth = 480;
    static constexpr uint16_t ScreenHeight = 272;
    static constexpr uint16_t ScreenMaxBacklight = 99;
    class Qor_GrendleW1DmxUniverse;
    static constexpr uint16_t Pid = 0x0621;
    static constexpr uint16_t BootPid = 0x0620;
    static constexpr uint32_t SerialMin = 2000000;
    static constexpr uint32_t SerialMax = 2003004;
    static constexpr uint32_t ConfigurationSize = 176;
    static constexpr uint32_t UniverseCount = 4;
    static constexpr uint8_t BulkInEndPoint = 0x81;
    static constexpr uint8_t BulkOutEndPoint = 0x01;
    enum Uid : uint32_t { SUID_Name = 0 };

#pragma pack(push, 1)
    struct Configuration {
        Qor_OrbConfigurationHeader header;  // serial, product, device word, name, password
        uint8_t summerDay;                  // 32
        uint8_t summerMonth;
        uint8_t winterDay;
        uint8_t winterMonth;
        Qor_OrbDevice::DMXConf dmx[4];  // 36
        uint32_t reserved68;
        int32_t timeZone;  // 72, minutes
        uint8_t padding76[4];
        double latitude;  // 80
        double longitude;
        uint16_t deviceValue;  // 96
        uint8_t reserved98[18];
        uint32_t parameters[14];  // 116
        int32_t parameterCheck;   // 172: 255 minus the parameters' sum
    };
#pragma pack(pop)
    static const Configuration DefaultConfiguration;
    static constexpr DefaultConfigVariant DefaultConfigKind = DefaultConfig_Standard;

    Qor_GrendleW1(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_GrendleW1() override;
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);

    uint16_t getPid() const override { return Pid; }
    uint16_t getBootLoaderPid() const override { return BootPid; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_GrendleW1; }
    std::string getSVG() const override;
    uint32_t getSerialMin() const override { return SerialMin; }
    uint32_t getSerialMax() const override { return SerialMax; }
    uint32_t getConfigurationSize() const override { return ConfigurationSize; }
    uint32_t getUniversesCount() override { return UniverseCount; }
    uint32_t getReloadTime() override { return 1200; }
    uint32_t getAsyncUsbDmxOutSupport() override { return 0; }
    uint8_t getUsbAsyncBulkInEndPoint() const override { return BulkInEndPoint; }
    uint8_t getUsbAsyncBulkOutEndPoint() const override { return BulkOutEndPoint; }
    bool isGetFlashUIDSupported() override { return true; }
    bool isDeviceSideBackwardCompatibilitySupported() override { return true; }
    bool isModuleVersionSupported(uint8_t) const override { return false; }
    bool initializeBusyDevice() override { return Qor_OrbDevice::initializeBusyDevice(); }
    static bool performStaticTest() { return true; }

    using Qor_OrbHsUsbZuvDevice::getInterface;
    QOR_INTERFACE_TABLE(Qor_GrendleW1);
    bool isConfigUpToDate(bool reload) override;
    using Qor_OrbDevice::isConfigUpToDate;
    // Fewer than 176 bytes: false, nothing changes. Another console's record is refused (31)
    // before it could take this one's identity.
    bool loadExternalConfiguration(const std::vector<uint8_t>& record) override;
    const Configuration& getConfiguration() const { return _configuration; }
    bool setDmxSettings(uint32_t index, const DMXConf& conf) override;
    using Qor_OrbDmxDevice::setDmxSettings;
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;

    void declareSettings() override;
    // An unchanged record writes nothing; a written one restarts the device unless the flag
    // is set.
    bool storeSettings(bool withoutRestart) override;
    bool restoreDefaultSettings(bool withoutRestart) override;
    void getSettingValue(uint32_t id, Qor_Variant& value) override;
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override;

    bool isBackupFirmwareSupported() override { return true; }
    Qor_WString getBackupFirmwareName() override;
    bool canUpdateBootloader() override { return getDeviceFirmwareVersion() > 3; }
    uint32_t getLibraryBootloaderVersion() const override {
        return Qor_GrendleW1_BL_Firmware::StableFirmwareVersion;
    }
    int64_t getLibraryBootloaderDate() const override {
        return Qor_GrendleW1_BL_Firmware::StableFirmwareDate;
    }

    const uint8_t* getEccQf() override { return _eccQf.get(); }
    const uint8_t* getIV() override { return _iv.get(); }

    // The panel, answered from the last pushed state (inputs active low): button i is bit i,
    // encoder i's three event bits are 40 + 3i to 42 + 3i. Indices past the panel are 23.
    static constexpr unsigned int ButtonCount = 38;
    static constexpr unsigned int EncoderCount = 4;
    static constexpr unsigned int LedCount = 37;
    unsigned int getMaxPortCount() const override { return 0; }
    bool readPort(unsigned int&) override { return false; }
    unsigned int getButtonCount() const override { return ButtonCount; }
    std::string getButtonName(unsigned int index) const override;
    bool readButtonState(unsigned int index, bool& pressed) override;
    unsigned int getEncoderCount() const override { return EncoderCount; }
    std::string getEncoderName(unsigned int index) override;
    bool getEncoderEvent(unsigned int index, bool& first, bool& second, bool& third) override;
    bool usePortPolling() override { return false; }
    std::vector<OutputDescription> getOutputDescriptionVector() const override;
    std::map<size_t, size_t> getButtonOutputMap() const override;

protected:
    bool initialize(bool full) override;
    void pClose(Qor_DeviceState finalState, Qor_ErrorCode error) override;
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }

private:
    bool initMemberFromConfiguration(const Configuration& record);

    Configuration _configuration{};
    Qor_SecretValue _eccQf{"grendlew1.ecc_qf", 33};
    Qor_SecretValue _iv{"grendlew1.link_iv", 16};
};

static_assert(sizeof(Qor_GrendleW1::Configuration) == Qor_GrendleW1::ConfigurationSize);

// One universe: high-speed packets (the packet layer carries the link cipher), female
// connector, input on universe 0 only, two-stop-bit timing.
class Qor_GrendleW1::Qor_GrendleW1DmxUniverse
    : public Qor_OrbHsUsbZuvDevice::Qor_OrbHighSpeedDmxUniverse {
public:
    Qor_GrendleW1DmxUniverse(uint32_t index, Qor_GrendleW1* device, const DongleInfo& info);
    ~Qor_GrendleW1DmxUniverse() override;
    std::set<Qor_IoGender> getIoGenders() const override { return {IoGender_XlrFemale}; }
    uint32_t getHwDmxBufferSize() const override { return 512; }
    bool isDmxSelfTestSupported() override { return false; }
    bool encryptDmxBuffer(uint8_t*, uint32_t) { return false; }
    bool isDmxTuningSupported() const override { return true; }
    Qor_DmxTuning* getTuning() override;
    void startAsOutput() { _ioMode = IoMode_Output; }

private:
    Qor_GrendleW1* _grendle;
    std::unique_ptr<Qor_DmxTuning> _tuning;
};
