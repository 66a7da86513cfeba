#pragma once

#include <cstdint>
#include <vector>

#include "OrbDevices/Qor_OrbConfigurationHeader.h"
#include "OrbDevices/Qor_OrbDmxDevice.h"
#include "StandAlone/Interfaces/Qor_DmxSampledStandAloneInterface.h"
#include "StandAlone/Interfaces/Qor_SsaSpecificationTemplate.h"

// The one-line Drune 1A1K: its 72-byte record (identity and clock values the library only
// carries), serials 1 to 1001 and its smaller sampled-show capacity. No conf.ini, no setting.
// Abstract: the USB variant reads and writes the record.
class Qor_Drune1A1K : public virtual Qor_OrbDmxDevice,
                      public virtual Qor_DmxSampledStandAloneInterface,
                      public virtual Qor_SsaSpecificationTemplate<Qor_Drune1A1K> {
public:
    using Qor_OrbDmxDevice::getInterface;
    using Qor_OrbDmxDevice::setDmxSettings;

    static constexpr uint32_t ConfigurationSize = 72;
    static constexpr uint32_t UniverseCount = 1;
    static constexpr uint32_t SerialMin = 1;
    static constexpr uint32_t SerialMax = 1001;
    static const char* const DRUNE1A_NAME;

#pragma pack(push, 1)
    struct Configuration {
        Qor_OrbConfigurationHeader header;  // serial, product, identity word, name, password
        uint16_t recordWord32;              // 32
        uint8_t reserved34[2];
        uint32_t transportValue;  // 36, the USB base's kept word
        uint8_t summerDstDay;     // 40
        uint8_t summerDstMonth;
        uint8_t winterDstDay;
        uint8_t winterDstMonth;
        uint8_t reserved44[4];
        int32_t timeZone;  // 48, minutes
        uint8_t reserved52[4];
        double latitude;  // 56
        double longitude;
    };
#pragma pack(pop)
    static const Configuration DefaultConfiguration;
    static constexpr DefaultConfigVariant DefaultConfigKind = DefaultConfig_Standard;

    Qor_Drune1A1K();
    ~Qor_Drune1A1K() override;

    // Takes the identity, the record and its word at 32; always true.
    virtual bool initMemberFromConfiguration(const Configuration& record);
    // False (28) below 72 bytes and (31) for another device's record, nothing changed.
    bool loadExternalConfiguration(const std::vector<uint8_t>& record) override;
    bool setDmxSettings(uint32_t, const DMXConf&) override { return true; }
    uint32_t getSerialMin() const override { return SerialMin; }
    uint32_t getSerialMax() const override { return SerialMax; }
    uint32_t getConfigurationSize() const override { return ConfigurationSize; }
    void declareSettings() override {}

    const Configuration& getConfiguration() const { return _configuration; }
    uint16_t getRecordWord32() const { return _recordWord32; }

protected:
    Configuration _configuration = DefaultConfiguration;
    uint16_t _recordWord32 = 0;
};

static_assert(sizeof(Qor_Drune1A1K::Configuration) == Qor_Drune1A1K::ConfigurationSize,
              "the record is 72 bytes on the wire");
