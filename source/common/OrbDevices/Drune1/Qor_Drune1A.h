#pragma once

#include <cstdint>
#include <vector>

#include "Cryptography/Qor_SecretValue.h"
#include "OrbDevices/Drune1/Qor_Drune1.h"
#include "OrbDevices/Qor_OrbConfigurationHeader.h"
#include "StandAlone/Interfaces/Qor_DmxSampledStandAloneInterface.h"
#include "StandAlone/Interfaces/Qor_SsaSpecificationTemplate.h"

// What the Drune 1A is on every transport: its 96-byte record (identity, clock, Ethernet),
// the serial range, the sampled-show capacities, the declaration of its settings over the
// record and the family's conf.ini, their store and restore, and the model's fixed AES-256 key
// and IV (secrets "drune1a.aes_key", 32 bytes, and "drune1a.aes_iv", 16). Abstract: a transport
// reads the record, restarts the device and builds the two universes.
class Qor_Drune1A : public virtual Qor_DmxSampledStandAloneInterface,
                    public virtual Qor_SsaSpecificationTemplate<Qor_Drune1A>,
                    public Qor_Drune1 {
public:
    using Qor_Drune1::getInterface;
    using Qor_OrbDmxDevice::setDmxSettings;

    static constexpr uint32_t ConfigurationSize = 96;
    static constexpr uint32_t UniverseCount = 2;
    static constexpr uint32_t SerialMin = 1;
    static constexpr uint32_t SerialMax = 7100;
    static const char* const DRUNE1A_NAME;

#pragma pack(push, 1)
    struct Configuration {
        Qor_OrbConfigurationHeader header;  // serial, product, identity word, name, password
        uint16_t recordWord32;              // 32
        uint8_t reserved34[2];
        uint32_t transportValue;  // 36, kept by the transport
        uint8_t summerDstDay;     // 40
        uint8_t summerDstMonth;
        uint8_t winterDstDay;
        uint8_t winterDstMonth;
        uint8_t ethernetEnabled;  // 44
        uint8_t dhcp;
        uint8_t address[4];  // 46, first octet first
        uint8_t mask[4];
        uint8_t gateway[4];
        uint8_t reserved58[6];
        int32_t timeZone;  // 64, minutes
        uint8_t reserved68[4];
        double latitude;  // 72
        double longitude;
        uint8_t reserved88[8];
    };
#pragma pack(pop)
    static const Configuration DefaultConfiguration;
    static constexpr DefaultConfigVariant DefaultConfigKind = DefaultConfig_Standard;

    Qor_Drune1A();
    ~Qor_Drune1A() override;

    // Takes the identity, the record and its word at 32; always true.
    virtual bool initMemberFromConfiguration(const Configuration& record);
    // False (28) below 96 bytes and (31) for another device's record, nothing changed;
    // bytes past 96 ignored.
    bool loadExternalConfiguration(const std::vector<uint8_t>& record) override;
    // The record holds no DMX timing.
    bool setDmxSettings(uint32_t, const DMXConf&) override { return true; }
    uint32_t getSerialMin() const override { return SerialMin; }
    uint32_t getSerialMax() const override { return SerialMax; }
    uint32_t getConfigurationSize() const override { return ConfigurationSize; }
    void declareSettings() override;
    // Nothing changed: nothing written and no restart.
    bool storeSettings(bool withoutRestart) override;
    bool restoreDefaultSettings(bool withoutRestart) override;
    void getSettingValue(uint32_t id, Qor_Variant& value) override;
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override;

    const Configuration& getConfiguration() const { return _configuration; }
    uint16_t getRecordWord32() const { return _recordWord32; }
    // The model's fixed AES-256 key and IV; null with the secret's error when missing.
    const uint8_t* aes256Secret() { return _aesKey.get(); }
    const uint8_t* aes256Iv() { return _aesIv.get(); }

protected:
    // Until a record is read or handed in, settings read as the model's defaults.
    Configuration _configuration = DefaultConfiguration;
    uint16_t _recordWord32 = 0;

private:
    Qor_SecretValue _aesKey{"drune1a.aes_key", 32};
    Qor_SecretValue _aesIv{"drune1a.aes_iv", 16};
};

static_assert(sizeof(Qor_Drune1A::Configuration) == Qor_Drune1A::ConfigurationSize,
              "the record is 96 bytes on the wire");
