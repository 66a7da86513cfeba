#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "ObjectModel/Qor_SettingItemChanger.h"
#include "OrbDevices/Drune5/Qor_Drune5A_Firmware.h"
#include "OrbDevices/Qor_OrbDmxDevice.h"
#include "OrbDevices/Qor_OrbRtc.h"
#include "StandAlone/Interfaces/Qor_CsaForCsaDevices.h"
#include "StandAlone/Interfaces/Qor_CsaSpecificationTemplate.h"
#include "StandAlone/Interfaces/Qor_NsaInterfaceForCsaDevices.h"

// What the Drune5A wall controller is on every transport: its 208-byte record (the Drune4A
// panel block, clock, NTP, Wi-Fi switch, internet passwords and ports, DMX timing), the setting
// items over it, the record's store and restore, the start scene kept in the compiled show,
// the Wi-Fi adapter kind by serial and the NSA adapter into the compiled show memory.
// Abstract: a transport reads the record, restarts the device and builds the universes.
class Qor_Drune5A : public Qor_SettingItemChanger,
                    public virtual Qor_OrbDmxDevice,
                    public Qor_Drune5A_Firmware,
                    public virtual Qor_CsaForCsaDevices,
                    public virtual Qor_CsaSpecificationTemplate<Qor_Drune5A>,
                    public virtual Qor_OrbRtc {
public:
    using Qor_OrbDmxDevice::getInterface;
    using Qor_OrbDmxDevice::setDmxSettings;

    static constexpr uint32_t ConfigurationSize = 208;
    static constexpr uint32_t UniverseCount = 2;
    static constexpr uint32_t SerialMin = 600001;
    static constexpr uint32_t SerialMax = 610000;
    static constexpr uint32_t LedLevelCount = 256;
    // An erased show memory: no start scene to keep.
    static constexpr int32_t ErasedShowVersion = 511;

    enum Uid : uint32_t {
        SUID_Name = 0,
        SUID_StartScene = 9,
        SUID_RgbW = 10,
        SUID_CenterButton = 32,
        SUID_ColorDimmer = 33,
        SUID_ResetColor = 34,
        SUID_ResetDimmer = 35,
        SUID_ResetSaturation = 36,
        SUID_SceneLedLevel = 37,
        SUID_RgbLedLive = 38,
        SUID_RgbLedStandAlone = 39
    };

#pragma pack(push, 1)
    struct Configuration {
        Qor_OrbConfigurationHeader header;  // serial, product word, identity word, name, password
        uint8_t summerDstDay;               // 32
        uint8_t summerDstMonth;
        uint8_t winterDstDay;
        uint8_t winterDstMonth;
        Qor_OrbDevice::DMXConf dmx[3];  // 36
        uint32_t reserved60;            // owned by the device
        int32_t timeZone;               // 64, minutes
        uint8_t reserved68[4];
        double latitude;  // 72
        double longitude;
        uint8_t reserved88;
        uint8_t centerButton;  // 89
        uint8_t colorDimmerZone;
        uint8_t resetColor;
        uint8_t resetDimmer;
        uint8_t resetSaturation;
        uint16_t sceneLedLevel;  // 94
        uint8_t ledFlags;        // 96, bit 0 live, bit 1 stand-alone
        uint8_t rgbWMode;
        uint8_t wifiEnabled;  // 98
        uint8_t reserved99;
        uint8_t ntpEnabled;              // 100
        char ntpServer[32];              // 101, zero-padded
        uint8_t internetFlags;           // 133, bit 0 internet, bit 1 UPnP IGD
        uint8_t lanUsage;                // 134, bit 0
        uint8_t softwarePasswordLength;  // 135
        uint8_t remotePasswordLength;    // 136
        uint8_t softwarePassword[32];    // 137, UTF-8
        uint8_t remotePassword[32];      // 169
        uint16_t devicePort;             // 201
        uint16_t publicTcpPort;          // 203
        uint16_t publicUdpPort;          // 205
        uint8_t reserved207;

        uint8_t& wifiEnableByte() { return wifiEnabled; }
        uint8_t wifiEnableByte() const { return wifiEnabled; }
    };
#pragma pack(pop)
    static const Configuration DefaultConfiguration;
    static constexpr DefaultConfigVariant DefaultConfigKind = DefaultConfig_Standard;

    Qor_Drune5A();
    ~Qor_Drune5A() override;

    void getSettingValue(uint32_t id, Qor_Variant& value) override;
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override;
    // False (28) below 208 bytes; another device's record is refused (31); otherwise the
    // identity and the working record are both taken.
    bool loadExternalConfiguration(const std::vector<uint8_t>& record) override;
    bool setDmxSettings(uint32_t index, const DMXConf& conf) override;
    uint32_t getSerialMin() const override { return SerialMin; }
    uint32_t getSerialMax() const override { return SerialMax; }
    uint32_t getConfigurationSize() const override { return ConfigurationSize; }
    int getAdvancedRtcSupport() const override { return 2; }
    void declareSettings() override;
    // Nothing dirty: nothing written. The software password becomes the login credential
    // once the device holds the record.
    bool storeSettings(bool withoutRestart) override;
    bool reloadSettings() override;
    bool restoreDefaultSettings(bool withoutRestart) override;
    uint32_t getPeripheralFirmwareCount() override { return 2; }
    std::string getPeripheralName(uint32_t index) override;

    // The panel's value lists, shared with the Drune4A's.
    static Qor_Variant handleModeWithName(int32_t value);
    static std::list<Qor_Variant> handleModeValues();
    static Qor_Variant colorDimmerZoneWithName(int32_t value);
    static std::list<Qor_Variant> colorDimmerZoneValues();
    static Qor_Variant reSelectSceneWithName(int32_t value);
    static std::list<Qor_Variant> reSelectSceneValues();
    static const std::list<Qor_Variant>& sceneLedLightLevels();

    // The start-up checks of the firmware constants, one line each on the static info stream;
    // the USB variant also checks the compatible maximum against the testing image.
    static bool checkFirmwareConstants(bool withMaximum);

    // Every product code has the same capability row: two 512-channel universes with input,
    // output and RDM allowed (row 0 serves codes the model does not carry).
    enum Version : uint32_t { Version_NotCarried = 0, Version_Drune5A = 1 };
    struct VersionInfo {
        Qor_DmxUniverse::DongleInfo universes[UniverseCount];
    };
    static const std::array<Version, Qor_OldProductCodeConverter::ProductCodeCount>
        productCodeToVersion;
    static const VersionInfo VersionsInfos[2];
    const VersionInfo& getVersionInfo() const;

    Qor_NsaInterface* getNsaInterface() { return &_nsa; }
    static uint32_t getWifiAdapterTypeFromSn(uint32_t serial);
    const Configuration& getConfiguration() const { return _configuration; }

protected:
    // The transport's restart (false, true) after a store or restore.
    virtual bool pRestartAfterStore() = 0;
    // The panel block the Drune4A shares, at byte 89 of the record.
    uint8_t* pPanelBlock();

    Configuration _configuration{};

private:
    Qor_NsaInterfaceForCsaDevices _nsa;
};

static_assert(sizeof(Qor_Drune5A::Configuration) == Qor_Drune5A::ConfigurationSize,
              "the record is 208 bytes on the wire");
