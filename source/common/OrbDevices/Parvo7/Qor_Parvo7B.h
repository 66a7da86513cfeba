#pragma once

#include <cstdint>
#include <vector>

#include "Cryptography/Qor_SecretValue.h"
#include "OrbDevices/Parvo7/Qor_Parvo7B_Firmware.h"
#include "OrbDevices/Qor_OrbDmxDevice.h"
#include "OrbDevices/Qor_PendleSettings.h"
#include "Qor_SettingItemChanger.h"
#include "StandAlone/Interfaces/Qor_DmxSampledStandAloneInterface.h"
#include "StandAlone/Interfaces/Qor_NsaInterfaceForSsaDevices.h"
#include "StandAlone/Interfaces/Qor_SsaSpecificationTemplate.h"

class Qor_NsaShow;

// What the Parvo 7B is on every transport: its 112-byte record (clock, Ethernet and DMX
// timing), the 13-byte "Show1\conf.ini" of stand-alone start-up options read lazily through
// the device's file manager, the setting items over both, the serial range, the sampled-show
// capacities (the model's limits), the NSA adapter and the model's fixed AES-256 key and IV
// (secrets "parvo7b.aes_key", 32 bytes, and "parvo7b.aes_iv", 16, read once per device). Abstract:
// a transport completes it.
class Qor_Parvo7B : public virtual Qor_OrbDmxDevice,
                    public Qor_Parvo7B_Firmware,
                    public virtual Qor_DmxSampledStandAloneInterface,
                    public virtual Qor_SsaSpecificationTemplate<Qor_Parvo7B>,
                    public Qor_PendleSettings,
                    public Qor_SettingItemChanger {
public:
    using Qor_OrbDmxDevice::getInterface;
    using Qor_OrbDmxDevice::setDmxSettings;

    static constexpr uint32_t ConfigurationSize = 112;
    static constexpr uint32_t UniverseCount = 3;
    static constexpr uint32_t ConfIniSize = 13;
    static constexpr uint32_t SerialMin = 107001;
    static constexpr uint32_t SerialMax = 131500;
    // The forced fade time counts 1/25 s in 16 bits: 2621 s is the most that fits.
    static constexpr int32_t MaxForcedFadeSeconds = 2621;
    static const char* const CONF_INIT_PATH;
    static const uint8_t DefaultConfIniBuf[ConfIniSize];

    enum Uid : uint32_t {
        SUID_Name = 0,
        SUID_StartScene = 32,
        SUID_StartSceneNumber = 33,
        SUID_LastScene = 34,
        SUID_SimulateLastTrigger = 35,
        SUID_TimeCalendar = 36,
        SUID_Ir = 37,
        SUID_Ports = 38,
        SUID_PortsReplay = 39,
        SUID_PortsBinary = 40,
        SUID_PagesPriority = 41,
        SUID_SceneFade = 42,
        SUID_ForceFade = 43,
        SUID_ForceFadeDuration = 44,
        SUID_Dimmer = 45
    };

#pragma pack(push, 1)
    struct Configuration {
        Qor_OrbConfigurationHeader header;  // serial, product, identity word, name, password
        uint16_t configurationWord;         // 32
        uint8_t reserved34[2];
        uint32_t transportValue;  // 36
        uint8_t summerDstDay;     // 40
        uint8_t summerDstMonth;
        uint8_t winterDstDay;
        uint8_t winterDstMonth;
        uint8_t reserved44[4];
        int32_t timeZone;  // 48, minutes
        uint8_t reserved52[4];
        double latitude;  // 56
        double longitude;
        Qor_OrbDevice::DMXConf dmx[UniverseCount];  // 72
        uint8_t ethernetEnabled;                    // 96
        uint8_t dhcp;
        uint8_t address[4];  // 98, most significant first
        uint8_t mask[4];
        uint8_t gateway[4];
        uint8_t reserved110[2];
    };
#pragma pack(pop)
    static const Configuration DefaultConfiguration;

    Qor_Parvo7B();
    ~Qor_Parvo7B() override;

    // The transport takes what it carries out of a record.
    virtual bool initMemberFromConfiguration(const Configuration& record) = 0;
    // False (28) below 112 bytes; bytes past 112 ignored.
    bool loadExternalConfiguration(const std::vector<uint8_t>& record) override;
    bool setDmxSettings(uint32_t index, const DMXConf& conf) override;
    uint32_t getSerialMin() const override { return SerialMin; }
    uint32_t getSerialMax() const override { return SerialMax; }
    uint32_t getConfigurationSize() const override { return ConfigurationSize; }
    void declareSettings() override;
    bool reloadSettings() override;
    // Reads the settings file once; missing, unreadable or short: the default, not dirty.
    void loadConfIniFile();
    // The file's bytes as a read gave them (read false: none); kept from 13 bytes on.
    void takeConfIniFile(std::vector<uint8_t> bytes, bool read);
    void getSettingValue(uint32_t id, Qor_Variant& value) override;
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override;
    bool writeSettingsForNsaShow(const Qor_NsaShow& show) override;
    // The zones merge mode is asked before the show is written (181 for "na" and "htp"), so
    // that a refusal leaves the stored show as it was; the network stores no settings.
    bool checkSettingsForNsaShow(const Qor_NsaShow& show) const override;

    const Configuration& getConfiguration() const { return _configuration; }
    uint16_t getConfigurationWord() const { return _configurationWord; }
    bool isConfIniDirty() const { return _confIniDirty; }
    const std::vector<uint8_t>& getConfIniBuffer() const { return _confIni; }

    // The model's fixed AES-256 key and IV; null with the secret's error when missing.
    const uint8_t* aes256Secret() { return _aesKey.get(); }
    const uint8_t* aes256Iv() { return _aesIv.get(); }

    // The NSA adapter: NSA shows written into this sampled device; never null.
    Qor_NsaInterface* getNsaInterface() { return &_nsa; }

protected:
    uint8_t* pConfIniByte(uint32_t id);

    Configuration _configuration{};
    uint16_t _configurationWord = 0;
    bool _confIniDirty = false;
    std::vector<uint8_t> _confIni;

private:
    Qor_NsaInterfaceForSsaDevices _nsa;
    Qor_SecretValue _aesKey{"parvo7b.aes_key", 32};
    Qor_SecretValue _aesIv{"parvo7b.aes_iv", 16};
};

static_assert(sizeof(Qor_Parvo7B::Configuration) == Qor_Parvo7B::ConfigurationSize,
              "the record is 112 bytes on the wire");
