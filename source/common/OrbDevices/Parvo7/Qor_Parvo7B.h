#pragma once

#include <cstdint>
#include <vector>

#include "Cryptography/Qor_SecretValue.h"
#include "OrbDevices/Parvo7/Qor_Parvo7B_Firmware.h"
#include "OrbDevices/Parvo7/Qor_Parvo7Record.h"
#include "OrbDevices/Parvo7/Qor_Parvo7Settings.h"
#include "OrbDevices/Qor_OrbDmxDevice.h"
#include "StandAlone/Interfaces/Qor_DmxSampledStandAloneInterface.h"
#include "StandAlone/Interfaces/Qor_NsaInterfaceForSsaDevices.h"
#include "StandAlone/Interfaces/Qor_SsaSpecificationTemplate.h"

class Qor_NsaShow;

// What the Parvo 7B is on every transport: its 112-byte record (clock, Ethernet and DMX
// timing), the settings file and items of the Parvo 7 models, the serial range, the sampled-show
// capacities (the model's limits), the NSA adapter and the model's fixed AES-256 key and IV
// (secrets "parvo7b.aes_key", 32 bytes, and "parvo7b.aes_iv", 16, read once per device). Abstract:
// a transport completes it.
class Qor_Parvo7B : public virtual Qor_OrbDmxDevice,
                    public Qor_Parvo7B_Firmware,
                    public virtual Qor_DmxSampledStandAloneInterface,
                    public virtual Qor_SsaSpecificationTemplate<Qor_Parvo7B>,
                    public virtual Qor_Parvo7Settings {
public:
    using Qor_OrbDmxDevice::getInterface;
    using Qor_OrbDmxDevice::setDmxSettings;

    static constexpr uint32_t ConfigurationSize = 112;
    static constexpr uint32_t UniverseCount = 3;
    static constexpr uint32_t SerialMin = 107001;
    static constexpr uint32_t SerialMax = 131500;

#pragma pack(push, 1)
    struct Configuration {
        Qor_Parvo7Record head;    // identity, clock, DMX timing
        uint8_t ethernetEnabled;  // 96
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
    bool writeSettingsForNsaShow(const Qor_NsaShow& show) override;
    // The zones merge mode is asked before the show is written (181 for "na" and "htp"), so
    // that a refusal leaves the stored show as it was; the network stores no settings.
    bool checkSettingsForNsaShow(const Qor_NsaShow& show) const override;

    const Configuration& getConfiguration() const { return _configuration; }
    uint16_t getConfigurationWord() const { return _configurationWord; }

    // The model's fixed AES-256 key and IV; null with the secret's error when missing.
    const uint8_t* aes256Secret() { return _aesKey.get(); }
    const uint8_t* aes256Iv() { return _aesIv.get(); }

    // The NSA adapter: NSA shows written into this sampled device; never null.
    Qor_NsaInterface* getNsaInterface() { return &_nsa; }

protected:
    void pGetRecordSetting(uint32_t id, Qor_Variant& value) override;
    void pSetRecordSetting(uint32_t id, const Qor_Variant& value) override;

    Configuration _configuration{};
    uint16_t _configurationWord = 0;

private:
    Qor_NsaInterfaceForSsaDevices _nsa;
    Qor_SecretValue _aesKey{"parvo7b.aes_key", 32};
    Qor_SecretValue _aesIv{"parvo7b.aes_iv", 16};
};

static_assert(sizeof(Qor_Parvo7B::Configuration) == Qor_Parvo7B::ConfigurationSize,
              "the record is 112 bytes on the wire");
