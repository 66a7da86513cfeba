#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Cryptography/Qor_SecretValue.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbMarrowNxpDevice.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbOrbDhRsaCryptography.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbIoPortDevice.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_OrbConfigurationHeader.h"

class Qor_SettingItemChanger;

// The eighth-generation USB DMX interfaces: two universes on the newer-NXP base, a 96-byte
// record in device memory, every frame enciphered under the DH-RSA link (the model's 1024-bit
// modulus is the secret "parvo8.rsa_n"), and three buttons on the second port byte.
class Qor_Parvo8 : public Qor_OrbMarrowNxpDevice,
                   public Qor_UsbOrbDhRsaCryptography<1024u>,
                   public Qor_UsbIoPortDevice<2> {
public:
    class Qor_Parvo8DmxUniverse;
    static constexpr uint32_t ConfigurationSize = 96;
    static constexpr uint32_t UniverseCount = 2;
    static constexpr uint32_t EventInputFirmware = 0x0109;
    static constexpr uint32_t PipeErrorFirmware = 0x0108;
    static constexpr uint32_t InvertOffset = 92;
    static constexpr uint32_t InvertSettingUid = 33;

#pragma pack(push, 1)
    struct Configuration {
        Qor_OrbConfigurationHeader header;  // serial, product, reserved word, name, password
        uint8_t summerDstDay;               // 32
        uint8_t summerDstMonth;
        uint8_t winterDstDay;
        uint8_t winterDstMonth;
        Qor_OrbDevice::DMXConf dmx[3];  // 36
        uint32_t reserved60;
        int32_t timeZone;  // 64, minutes
        uint8_t padding68[4];
        double latitude;  // 72
        double longitude;
        int32_t startScene;  // 88: -1 the last scene played
        int32_t invertDmx;   // 92
    };
#pragma pack(pop)
    // The default record with the given password (at most 10 bytes kept).
    static Configuration defaultConfiguration(const std::string& password);

    Qor_Parvo8(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Parvo8() override;

    using Qor_OrbMarrowNxpDevice::getInterface;
    QOR_INTERFACE_TABLE(Qor_Parvo8);
    // The device lock before the universe table's: a universe is built while the record
    // loads under the device lock.
    Qor_DmxUniverse* getDmxUniverse(uint32_t index) override;

    // Universes 0 and 1 (24 otherwise) for input, event input and output, once the record
    // is read.
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;
    bool setDmxSettings(uint32_t index, const DMXConf& conf) override;
    using Qor_OrbDmxDevice::setDmxSettings;
    uint32_t getUniversesCount() override { return UniverseCount; }
    bool isConfigUpToDate(bool reload) override;
    using Qor_OrbDevice::isConfigUpToDate;
    bool initMemberFromConfiguration(const Configuration& record);
    uint32_t getConfigurationSize() const override { return ConfigurationSize; }
    // Fewer than 96 bytes: false, nothing changes; bytes past 96 are not looked at.
    bool loadExternalConfiguration(const std::vector<uint8_t>& record) override;
    // Null with the secret's error when the modulus is not provisioned.
    const DIGIT_T* getRsaN() override;
    unsigned int getButtonCount() const override { return 3; }
    std::string getButtonName(unsigned int index) const override;
    bool readButtonState(unsigned int index, bool& pressed) override;
    bool isModuleVersionSupported(uint8_t) const override { return false; }
    bool ingnorePipeErrorInEnterBootloaderMode() override {
        return getDeviceFirmwareVersion() < PipeErrorFirmware;
    }
    const Configuration& getConfiguration() const { return _configuration; }
    // The default record's password: seven letters, the secret "parvo8.default_password";
    // null with the secret's error when it is not provisioned.
    const uint8_t* defaultPassword() { return _defaultPassword.get(); }
    static constexpr uint32_t DefaultPasswordSize = 7;

protected:
    bool initialize(bool full) override;
    // The "Invert DMX1/DMX2" item (uid 33) over offset 92, answered by `changer`.
    void pAddInvertSetting(Qor_SettingItemChanger* changer);
    Configuration _configuration{};

private:
    Qor_SecretValue _rsaN{"parvo8.rsa_n", 128, Qor_SecretValue::LittleEndianNumber};
    Qor_SecretValue _defaultPassword{"parvo8.default_password", DefaultPasswordSize};
};

static_assert(sizeof(Qor_Parvo8::Configuration) == Qor_Parvo8::ConfigurationSize,
              "the record is 96 bytes in device memory");

// One universe: frames enciphered by the device's link before they go out.
class Qor_Parvo8::Qor_Parvo8DmxUniverse
    : public Qor_OrbMarrowNxpDevice::Qor_OrbMarrowNxpDmxUniverse {
public:
    Qor_Parvo8DmxUniverse(uint32_t index, Qor_Parvo8* device, const DongleInfo& info);
    uint32_t getHwDmxBufferSize() const override { return 512; }
    bool encryptDmxBuffer(uint8_t* bytes, uint32_t length) override;
    std::set<Qor_IoGender> getIoGenders() const override;
    bool isIoModeSupported(Qor_IoMode mode) const override;

private:
    Qor_Parvo8* _parvo;
};
