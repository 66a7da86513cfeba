#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ObjectModel/Qor_SettingItemChanger.h"
#include "OrbDevices/Parvo10/Qor_Parvo10A_Firmware.h"
#include "OrbDevices/Qor_OrbDmxDevice.h"
#include "OrbDevices/Qor_OrbInternetInterface.h"
#include "OrbDevices/Qor_OrbRtc.h"
#include "OrbDevices/Qor_OrbTransportSettings.h"
#include "StandAlone/Interfaces/Qor_CsaForCsaDevices.h"
#include "StandAlone/Interfaces/Qor_CsaSpecificationTemplate.h"
#include "StandAlone/Interfaces/Qor_NsaInterfaceForCsaDevices.h"

// What the Parvo 10A is on every transport: its 200-byte record (clock, NTP, Wi-Fi adapter,
// internet passwords and ports, DMX timing), the setting items over it, the record's store
// and restore, the start scene kept in the compiled show, the firmware downgrade guard, the
// Wi-Fi adapter type by serial and the NSA adapter into the compiled show memory. Abstract:
// a transport reads the record, restarts the device and builds the universes.
class Qor_Parvo10A : public Qor_SettingItemChanger,
                     public virtual Qor_OrbDmxDevice,
                     public Qor_Parvo10A_Firmware,
                     public virtual Qor_CsaForCsaDevices,
                     public virtual Qor_CsaSpecificationTemplate<Qor_Parvo10A>,
                     public virtual Qor_OrbRtc {
public:
    using Qor_OrbDmxDevice::getInterface;
    using Qor_OrbDmxDevice::setDmxSettings;

    static constexpr uint32_t ConfigurationSize = 200;
    static constexpr uint32_t UniverseCount = 2;
    static constexpr uint32_t SerialMin = 175001;
    static constexpr uint32_t SerialMax = 220000;
    static constexpr const char* Login = "software";
    static constexpr const char* PeripheralName = "ESP82xx";
    // An erased show memory, and the stored image of an empty one: no start scene to keep.
    static constexpr int32_t ErasedShowVersion = 511;
    static constexpr int32_t EmptyShowVersion = 506;

    enum Uid : uint32_t {
        SUID_Name = 0,
        SUID_StartScene = 9,
        SUID_Byte88 = 10,
        SUID_WifiEnabled = 11
    };

#pragma pack(push, 1)
    struct Configuration {
        Qor_OrbConfigurationHeader header;  // serial, product word, identity word, name, password
        uint8_t summerDstDay;               // 32
        uint8_t summerDstMonth;
        uint8_t winterDstDay;
        uint8_t winterDstMonth;
        Qor_OrbDevice::DMXConf dmx[3];  // 36, the third carried unchanged
        uint32_t reserved60;
        int32_t timeZone;  // 64, minutes
        uint8_t reserved68[4];
        double latitude;  // 72
        double longitude;
        uint8_t byte88;          // 88, setting 10
        uint16_t publicUdpPort;  // 89
        uint8_t reserved91;
        uint8_t wifiEnabled;  // 92
        uint8_t reserved93;
        uint8_t ntpEnabled;              // 94
        char ntpServer[32];              // 95, zero-padded
        uint8_t internetFlags;           // 127, bit 0 internet, bit 1 UPnP IGD
        uint8_t lanUsage;                // 128, bit 0
        uint8_t softwarePasswordLength;  // 129
        uint8_t remotePasswordLength;    // 130
        uint8_t softwarePassword[32];    // 131, UTF-8
        uint8_t remotePassword[32];      // 163
        uint16_t devicePort;             // 195
        uint16_t publicTcpPort;          // 197
        uint8_t reserved199;

        uint8_t& wifiEnableByte() { return wifiEnabled; }
        uint8_t wifiEnableByte() const { return wifiEnabled; }
    };
#pragma pack(pop)
    static const Configuration DefaultConfiguration;
    static constexpr DefaultConfigVariant DefaultConfigKind = DefaultConfig_Standard;

    Qor_Parvo10A();
    ~Qor_Parvo10A() override;

    void getSettingValue(uint32_t id, Qor_Variant& value) override;
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override;
    // False (28) below 200 bytes; takes the identity only, the model's record stays.
    bool loadExternalConfiguration(const std::vector<uint8_t>& record) override;
    bool setDmxSettings(uint32_t index, const DMXConf& conf) override;
    uint32_t getSerialMin() const override { return SerialMin; }
    uint32_t getSerialMax() const override { return SerialMax; }
    uint32_t getConfigurationSize() const override { return ConfigurationSize; }
    // Refuses to go back to the old-keys firmware from a newer one (19).
    bool updateAllFirmwares(Qor_FirmwareChannel channel, bool force) override;
    int getAdvancedRtcSupport() const override { return 2; }
    void declareSettings() override;
    // The start scene into the show, then a dirty record; the software password becomes
    // the login credential once the device holds it.
    bool storeSettings(bool withoutRestart) override;
    bool reloadSettings() override;
    bool restoreDefaultSettings(bool withoutRestart) override;
    uint32_t getPeripheralFirmwareCount() override { return 1; }
    std::string getPeripheralName(uint32_t index) override;

    Qor_NsaInterface* getNsaInterface() { return &_nsa; }
    static uint32_t getWifiAdapterTypeFromSn(uint32_t serial);
    const Configuration& getConfiguration() const { return _configuration; }

protected:
    // The transport's restart (false, true after a store).
    virtual bool pRestartAfterStore() = 0;
    // A transport T answers the Wi-Fi and internet uids over this record; the rest are the
    // model's.
    template <class T>
    void getTransportSettingValue(T& transport, uint32_t id, Qor_Variant& value) {
        if (!Qor_OrbTransportSettings::get(transport, _configuration,
                                           Qor_OrbInternetInterface::Fields_Parvo10A, id, value))
            Qor_Parvo10A::getSettingValue(id, value);
    }
    template <class T>
    bool setTransportSettingValue(T& transport, uint32_t id, const Qor_Variant& value) {
        return Qor_OrbTransportSettings::set(transport, _configuration,
                                             Qor_OrbInternetInterface::Fields_Parvo10A, id,
                                             value) ||
               Qor_Parvo10A::setSettingValue(id, value);
    }

    Configuration _configuration{};

private:
    Qor_NsaInterfaceForCsaDevices _nsa;
};

static_assert(sizeof(Qor_Parvo10A::Configuration) == Qor_Parvo10A::ConfigurationSize,
              "the record is 200 bytes on the wire");
