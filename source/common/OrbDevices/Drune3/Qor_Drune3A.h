#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Interfaces/Qor_MultiDriveInterface.h"
#include "ObjectModel/Qor_SettingItemChanger.h"
#include "OrbDevices/Drune3/Qor_Drune3A_Firmware.h"
#include "OrbDevices/Qor_OrbDmxDevice.h"
#include "OrbDevices/Qor_OrbRtc.h"
#include "StandAlone/Interfaces/Qor_DmxSampledStandAloneInterface.h"
#include "StandAlone/Interfaces/Qor_NsaInterfaceForSsaDevices.h"
#include "StandAlone/Interfaces/Qor_SsaSpecificationTemplate.h"

class Qor_Font;
class Qor_NsaShow;
class Qor_SsaShow;
class Qor_Writer;

// What the Drune3A wall controller is on every transport: its configuration record in three
// generations (140, 204 and 236 bytes, chosen by firmware), the 116-byte "Show1\conf.ini" of
// button, screen, scene and trigger behaviour read lazily through the device's file manager,
// the setting catalogue over both, their store and restore, and the files it adds to a sampled
// show (scene and zone name pictures, language pictures). Abstract: a transport reads the
// record, restarts the device and builds the universes.
class Qor_Drune3A : public virtual Qor_OrbDmxDevice,
                    public Qor_Drune3A_Firmware,
                    public virtual Qor_DmxSampledStandAloneInterface,
                    public virtual Qor_SsaSpecificationTemplate<Qor_Drune3A>,
                    public virtual Qor_OrbRtc,
                    public Qor_SettingItemChanger,
                    public Qor_MultiDriveInterface {
public:
    using Qor_OrbDmxDevice::getInterface;
    using Qor_OrbDmxDevice::setDmxSettings;

    static constexpr uint32_t ConfigurationSize = 236;
    static constexpr uint32_t ConfIniSize = 116;
    static constexpr uint32_t SerialMin = 650001;
    static constexpr uint32_t SerialMax = 685000;
    static constexpr uint32_t LanguageFileCount = 13;
    static const char* const ConfInitPath;
    static const uint8_t DefaultConfIniBuf[ConfIniSize];
    static const char* const FilesLanguagesListe[LanguageFileCount];

    // Firmware gates (major in the high byte, minor in the low, two decimal digits each).
    static constexpr uint32_t FirmwareStore = 0x0101;
    static constexpr uint32_t FirmwareConf204 = 0x011A;
    static constexpr uint32_t FirmwareConf236 = 0x020A;
    static constexpr uint32_t FirmwareNtpName = 0x0210;

    enum Uid : uint32_t {
        SUID_Name = 0,
        SUID_NtpServer = 7,
        SUID_RemotePort = 20,
        SUID_PublicTcpPort = 22,
        SUID_PublicUdpPort = 23,
        SUID_PortsEnable = 38,
        SUID_PortsBinary = 39,
        SUID_PortsReplay = 40,
        SUID_MergeMode = 46,
        SUID_SceneRecover = 47,
        SUID_SimulateLastTrigger = 48,
        SUID_StartSceneNumber = 63,
        SUID_Language = 88,
        SUID_FirstStartMode = 93,
        SUID_CloudSecurity = 95
    };
    enum FirstStart : int32_t { FirstStart_Off = 0, FirstStart_Recover = 1, FirstStart_Scene = 2 };

#pragma pack(push, 1)
    struct GeneralConf {
        Qor_OrbConfigurationHeader header;  // serial, product, identity word, name, password
        uint8_t summerDstDay;               // 32
        uint8_t summerDstMonth;
        uint8_t winterDstDay;
        uint8_t winterDstMonth;
        Qor_OrbDevice::DMXConf dmx[3];  // 36
        uint8_t reserved60[4];
        int32_t timeZone;  // 64, minutes
        uint8_t reserved68[4];
        double latitude;  // 72
        double longitude;
        uint8_t reserved88[4];
        uint8_t cloudSecurity;  // 92
        uint8_t reserved93;
        uint16_t remotePort;     // 94
        uint16_t publicTcpPort;  // 96
        uint8_t remotePasswordLength;
        uint8_t reserved99;
        uint16_t publicUdpPort;  // 100
        uint8_t reserved102[2];
        uint8_t ethernetEnabled;  // 104
        uint8_t dhcp;
        uint8_t address[4];  // 106, first octet first
        uint8_t mask[4];
        uint8_t gateway[4];
        uint8_t mac[6];           // 118
        uint8_t dnsServer[4];     // 124
        uint32_t showMemorySize;  // 128, reported by the device
        uint8_t ntpEnabled;       // 132
        uint8_t internetFlags;    // bit 0 remote access, bit 1 UPnP IGD
        uint8_t softwarePasswordLength;
        uint8_t lanUsage;              // bit 0
        uint8_t ntpAddress[4];         // 136, firmware below 2.10
        uint8_t softwarePassword[32];  // 140, UTF-8
        uint8_t remotePassword[32];    // 172
        char ntpServer[32];            // 204, firmware 2.10 on
    };
    // The older generations are prefixes of the same layout.
    struct Conf_1_11 {
        uint8_t bytes[140];
    };
    struct Conf_2_0 {
        uint8_t bytes[204];
    };
#pragma pack(pop)
    static const GeneralConf DefaultConfiguration;
    static constexpr DefaultConfigVariant DefaultConfigKind = DefaultConfig_Standard;

    Qor_Drune3A();
    ~Qor_Drune3A() override;

    // One start-up check of a variant's constants.
    struct StaticCheck {
        const char* text;
        bool holds;
    };
    // Writes the checks on the "STATIC_TEST" stream up to the first that fails, which is
    // placed at the caller; true when all hold.
    static bool reportStaticChecks(std::initializer_list<StaticCheck> checks,
                                   const char* file = __builtin_FILE(),
                                   uint32_t line = __builtin_LINE());

    // The variant copies the record, takes the show memory size and the identity.
    virtual bool initMemberFromConfiguration(const GeneralConf& record) = 0;
    // False (28) below 236 bytes, nothing changed; bytes past 236 ignored.
    bool loadExternalConfiguration(const std::vector<uint8_t>& record) override;
    // The three timing slots of the record; an index past the universes is refused (23).
    bool setDmxSettings(uint32_t index, const DMXConf& conf) override;
    uint32_t getSerialMin() const override { return SerialMin; }
    uint32_t getSerialMax() const override { return SerialMax; }
    uint32_t getConfigurationSize() const override { return ConfigurationSize; }
    int getAdvancedRtcSupport() const override;
    // Refuses a name that does not resolve.
    bool setNtpServer(bool enabled, const std::string& server) override;

    // Settings.
    void declareSettings() override;
    void getSettingValue(uint32_t id, Qor_Variant& value) override;
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override;
    bool storeSettings(bool withoutRestart) override;
    bool restoreDefaultSettings(bool withoutRestart) override;
    bool reloadSettings() override;
    // Reads "Show1\conf.ini" once. Missing: the default, not dirty; a short file is kept and
    // padded from the default past its end. A file that could not be read shows the default
    // but is never overwritten by a store until a reload reads it.
    void loadConfIniFile();
    static bool isSdCardSettingItem(uint32_t id);
    void setEnabledSdCardSettings(bool enabled);
    // The record size the firmware takes: 140, 204 or 236.
    uint32_t getRecordSizeForFirmware() const;

    // Stand-alone show.
    int getSupportedFileVersion() const override;
    unsigned getShowDeviceSpecificFilesProgress(const Qor_SsaShow*) const override { return 2; }
    bool writeShowDeviceSpecificFiles(const Qor_Show* show, Qor_Writer& writer, unsigned& step,
                                      unsigned count) const override;
    unsigned getDeviceSpecificFileProgress() const override;
    bool writeDeviceSpecificFiles(Qor_Writer& writer, unsigned& step,
                                  unsigned count) const override;
    bool writeSceneNameBmp(const Qor_SsaShow& show, Qor_Writer& writer, unsigned& step,
                           unsigned count, Qor_Font& font) const;
    bool writeZoneNameBmp(const Qor_SsaShow& show, Qor_Writer& writer, unsigned& step,
                          unsigned count, Qor_Font& font) const;
    bool writeLanguagesFiles(Qor_Writer& writer, unsigned& step, unsigned count) const;
    // Merge mode LTP or alphabetic; a start scene of zone 0 that is a number up to 500 or
    // recover, off or blackout (181 otherwise).
    bool checkSettingsForNsaShow(const Qor_NsaShow& show) const override;
    bool writeSettingsForNsaShow(const Qor_NsaShow& show) override;
    Qor_NsaInterface* getNsaInterface() { return &_nsa; }

    Qor_WString getDriveName(uint64_t drive) const override;
    // From firmware 3.00 on; the variants answer the internet interface's question with it.
    bool isFindMeQueryFirmware() const { return pFirmware() >= 0x0300; }

    const GeneralConf& getConfiguration() const { return _configuration; }
    bool isConfIniDirty() const { return _confIniDirty; }
    const std::vector<uint8_t>& getConfIniBuffer() const { return _confIni; }

protected:
    // The transport's restart after a store (false, true).
    virtual bool pRestartAfterStore() = 0;
    uint32_t pFirmware() const { return getDeviceFirmwareVersion(); }

    std::vector<uint8_t> _confIni;
    bool _confIniDirty = false;
    bool _confIniUnread = false;
    GeneralConf _configuration{};
    std::vector<Qor_Variant> _fadeModes, _buttonFunctions, _sceneTriggers, _languages, _mergeModes,
        _firstStarts, _settingManagements;

private:
    bool pWriteRecord();
    bool pWriteDefaultRecord();
    bool pWriteConfIni(const uint8_t* bytes, size_t length);
    void pGetConfIni(uint32_t id, Qor_Variant& value);
    void pSetConfIni(uint32_t id, const Qor_Variant& value);
    void pGetInternet(uint32_t id, Qor_Variant& value);
    void pSetInternet(uint32_t id, const Qor_Variant& value);
    void pEnable(uint32_t id, bool enabled);
    void pBuildLists();
    const std::vector<Qor_Variant>* pListOf(uint32_t id) const;

    Qor_NsaInterfaceForSsaDevices _nsa;
};

static_assert(sizeof(Qor_Drune3A::GeneralConf) == Qor_Drune3A::ConfigurationSize,
              "the record is 236 bytes on the wire");
