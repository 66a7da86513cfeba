#pragma once

#include <cstdint>
#include <vector>

#include "Cryptography/Qor_SecretValue.h"
#include "OrbDevices/Drune1/Qor_Drune1.h"
#include "OrbDevices/Qor_OrbConfigurationHeader.h"
#include "StandAlone/Interfaces/Qor_DmxSampledStandAloneInterface.h"
#include "StandAlone/Interfaces/Qor_NsaInterfaceForSsaDevices.h"
#include "StandAlone/Interfaces/Qor_SsaSpecificationTemplate.h"

class Qor_NsaShow;

// What the Drune 1B is on every transport: its 104-byte record (identity, clock, Ethernet, the
// two lines' DMX timing), the serial range, the sampled-show capacities, its settings over the
// record and the family's conf.ini, the NSA adapter and the show's settings expressed through
// conf.ini, the last-scene function from firmware 0x0121, and the model's fixed AES-256 key and
// IV (secrets "drune1b.aes_key", 32 bytes, and "drune1b.aes_iv", 16). Abstract: a transport
// reads the record, restarts the device and builds the two universes.
class Qor_Drune1B : public virtual Qor_DmxSampledStandAloneInterface,
                    public virtual Qor_SsaSpecificationTemplate<Qor_Drune1B>,
                    public Qor_Drune1 {
public:
    using Qor_Drune1::getInterface;
    using Qor_OrbDmxDevice::setDmxSettings;

    static constexpr uint32_t ConfigurationSize = 104;
    static constexpr uint32_t UniverseCount = 2;
    static constexpr uint32_t SerialMin = 20001;
    static constexpr uint32_t SerialMax = 45000;
    static constexpr uint16_t FirmwareLastScene = 0x0121;
    static constexpr uint32_t SUID_LastScene = 35;
    static constexpr uint32_t SUID_SimulateLastTrigger = 36;

#pragma pack(push, 1)
    struct LineTiming {
        uint16_t breakTime;
        uint16_t mab;
        uint16_t mbs;
    };
    struct Configuration {
        Qor_OrbConfigurationHeader header;  // serial, product, identity word, name, password
        uint16_t recordWord32;              // 32
        uint8_t reserved34[2];
        uint32_t transportValue;  // 36, the show memory size over the network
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
        uint8_t reserved88[4];
        LineTiming dmxConf[UniverseCount];  // 92, ticks of 1/24 us
    };
#pragma pack(pop)
    static const Configuration DefaultConfiguration;
    static constexpr DefaultConfigVariant DefaultConfigKind = DefaultConfig_Standard;

    Qor_Drune1B();
    ~Qor_Drune1B() override;

    // Takes the identity, the record and its word at 32; always true.
    virtual bool initMemberFromConfiguration(const Configuration& record);
    // False (28) below 104 bytes and (31) for another device's record, nothing changed;
    // bytes past 104 ignored.
    bool loadExternalConfiguration(const std::vector<uint8_t>& record) override;
    // Break, mark after break and mark between slots of line 0 or 1 (23 for another line).
    bool setDmxSettings(uint32_t index, const DMXConf& conf) override;
    uint32_t getSerialMin() const override { return SerialMin; }
    uint32_t getSerialMax() const override { return SerialMax; }
    uint32_t getConfigurationSize() const override { return ConfigurationSize; }
    void declareSettings() override;
    bool storeSettings(bool withoutRestart) override;
    bool restoreDefaultSettings(bool withoutRestart) override;
    void getSettingValue(uint32_t id, Qor_Variant& value) override;
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override;
    // Over USB only: the zones merge mode and zone 0's start scene must be ones conf.ini can
    // say (181 otherwise), asked before the show is written so a refusal changes nothing.
    bool checkSettingsForNsaShow(const Qor_NsaShow& show) const override;
    bool writeSettingsForNsaShow(const Qor_NsaShow& show) override;
    bool canMemoriseLastPlayedScene() const override;

    Qor_NsaInterface* getNsaInterface() { return &_nsa; }
    const Configuration& getConfiguration() const { return _configuration; }
    uint16_t getRecordWord32() const { return _recordWord32; }
    const uint8_t* aes256Secret() { return _aesKey.get(); }
    const uint8_t* aes256Iv() { return _aesIv.get(); }

protected:
    // Until a record is read or handed in, settings read as the model's defaults.
    Configuration _configuration = DefaultConfiguration;
    uint16_t _recordWord32 = 0;

private:
    bool pHasLastScene() const;

    Qor_NsaInterfaceForSsaDevices _nsa;
    Qor_SecretValue _aesKey{"drune1b.aes_key", 32};
    Qor_SecretValue _aesIv{"drune1b.aes_iv", 16};
};

static_assert(sizeof(Qor_Drune1B::Configuration) == Qor_Drune1B::ConfigurationSize,
              "the record is 104 bytes on the wire");
