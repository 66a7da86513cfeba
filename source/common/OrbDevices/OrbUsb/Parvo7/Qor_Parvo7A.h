#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Cryptography/Qor_SecretValue.h"
#include "OrbDevices/OrbUsb/Parvo7/Qor_Parvo7A_Firmware.h"
#include "OrbDevices/OrbUsb/Parvo7/Qor_Parvo7UsbModel.h"
#include "OrbDevices/OrbUsb/Services/Qor_DmxTuningPendle.h"
#include "OrbDevices/Parvo7/Qor_Parvo7Record.h"
#include "OrbDevices/Qor_FirmwareChannelModel.h"
#include "StandAlone/Interfaces/Qor_SsaSpecificationTemplate.h"

// The Parvo 7A on USB: three universes, a clock, three buttons on the second port byte,
// AES-256 DMX under the model's fixed key and IV (secrets "parvo7a.aes_key", 32 bytes, and
// "parvo7a.aes_iv", 16), keyed at every full open, and sampled shows kept as files on the
// device. Its 96-byte record is the head of the Parvo 7B's, read in 64-byte requests at
// byte offsets; the settings file and items are the Parvo 7B's without the Ethernet group.
// Only the maker's own software codes (1 and 10) open it fully.
class Qor_Parvo7A : public Qor_FirmwareChannelModel<Qor_Parvo7UsbModel, Qor_Parvo7A_Firmware>,
                    public virtual Qor_SsaSpecificationTemplate<Qor_Parvo7A>,
                    public Qor_Parvo7A_Firmware {
public:
    class Parvo7ADmxTuning;
    using Configuration = Qor_Parvo7Record;
    static constexpr uint16_t Pid = 0x0411;
    static constexpr uint16_t BootPid = 0x0410;
    static constexpr uint32_t ConfigurationSize = 96;
    static constexpr uint32_t SerialMin = 100001;
    static constexpr uint32_t SerialMax = 107000;
    static constexpr uint32_t ReadChunkSize = 64;
    static constexpr uint32_t DeviceSideCompatibilityFirmware = 288;
    static const Configuration DefaultConfiguration;

    Qor_Parvo7A(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Parvo7A() override;
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);

    bool initialize(bool full) override;
    uint16_t getPid() const override { return Pid; }
    uint16_t getBootLoaderPid() const override { return BootPid; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Parvo7A; }
    uint32_t getSerialMin() const override { return SerialMin; }
    uint32_t getSerialMax() const override { return SerialMax; }
    uint32_t getConfigurationSize() const override { return ConfigurationSize; }
    bool isDeviceSideBackwardCompatibilitySupported() override {
        return getDeviceFirmwareVersion() > DeviceSideCompatibilityFirmware;
    }

    bool isConfigUpToDate(bool reload) override;
    using Qor_OrbDevice::isConfigUpToDate;
    bool getRawConfiguration(std::vector<uint8_t>& record) override;
    // 64-byte vendor reads at byte offsets, the rest in one shorter read; a short or failed
    // reply fails it.
    bool readRawConfigOldUsbForParvo7A(uint32_t length, uint8_t* buffer);
    bool initMemberFromConfiguration(const Configuration& record);
    // Fewer than 96 bytes: false (28), nothing changes; bytes past 96 are not looked at.
    bool loadExternalConfiguration(const std::vector<uint8_t>& record) override;
    bool writeRawConfig(const uint8_t* data, uint32_t length) override {
        return writeRawConfigOldUsb(data, length);
    }
    bool setDmxSettings(uint32_t index, const DMXConf& conf) override;
    using Qor_OrbDmxDevice::setDmxSettings;
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;

    bool storeSettings(bool noRestart) override { return pStoreSettings(noRestart); }
    bool restoreDefaultSettings(bool noRestart) override {
        return pRestoreDefaultSettings(noRestart);
    }

    // The bootloader takes plain images.
    const uint8_t* getFirmwareKey(Qor_FirmwareChannel) const override { return nullptr; }
    static bool performStaticTest();

    const Configuration& getConfiguration() const { return _configuration; }
    uint16_t getConfigurationWord() const { return _configurationWord; }
    const uint8_t* getAesSecret() override { return _aesKey.get(); }
    const uint8_t* getAesIV() override { return _aesIv.get(); }

protected:
    bool pWriteRecord() override { return writeConfig(_configuration, getDeviceMemorySize()); }
    bool pWriteDefaultRecord() override;
    void pGetRecordSetting(uint32_t id, Qor_Variant& value) override;
    void pSetRecordSetting(uint32_t id, const Qor_Variant& value) override;

private:
    Configuration _configuration{};
    uint16_t _configurationWord = 0;
    Qor_SecretValue _aesKey{"parvo7a.aes_key", 32};
    Qor_SecretValue _aesIv{"parvo7a.aes_iv", 16};
};

// The 7A's line timing: break and mark-after-break in twelfths of a microsecond, plus the
// line's own 5 and 4 microseconds.
class Qor_Parvo7A::Parvo7ADmxTuning : public Qor_DmxTuningPendle {
public:
    static constexpr uint32_t Divisor = 12;
    Parvo7ADmxTuning(Qor_OrbUsbDevice* device, uint32_t universe, uint16_t bufferSize);
    uint32_t BreakIndexToMicroSec(uint16_t index) override { return index / Divisor + 5; }
    uint32_t MABIndexToMicroSec(uint16_t index) override { return index / Divisor + 4; }
};
