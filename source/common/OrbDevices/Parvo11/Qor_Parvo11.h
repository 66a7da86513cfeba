#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ObjectModel/Qor_SettingItemChanger.h"
#include "OrbDevices/Qor_OrbDmxDevice.h"
#include "OrbDevices/Qor_OrbEthernetInterface.h"
#include "OrbDevices/Qor_OrbInternetInterface.h"
#include "OrbDevices/Qor_OrbRtc.h"
#include "StandAlone/Interfaces/Qor_NsaInterface.h"

// The NTP host of the family's default record; a build setting, empty unless the build
// names one.
#ifndef QOR_DEFAULT_NTP_SERVER
#define QOR_DEFAULT_NTP_SERVER ""
#endif

// Common base of the eleventh-generation interfaces (models A, B and D) on every transport:
// the in-memory copy of the device's 284-byte record, the family's default record, the
// setting items over it, the write back in the form the device's firmware takes, and the
// family's firmware rule. Always a virtual base of a model class, itself a virtual base of a
// transport leaf; the transport reads and writes the raw record, restarts, answers checkAll
// and fills the record (initMemberFromConfiguration).
class Qor_Parvo11 : public Qor_SettingItemChanger,
                    public virtual Qor_OrbDmxDevice,
                    public virtual Qor_NsaInterface,
                    public virtual Qor_OrbRtc,
                    public virtual Qor_OrbEthernetInterface,
                    public virtual Qor_OrbInternetInterface {
public:
    using Qor_OrbDmxDevice::getInterface;
    // The items' reader and writer, not the record helpers of the same names in the bases.
    using Qor_SettingItemChanger::getSettingValue;
    using Qor_SettingItemChanger::setSettingValue;

    static constexpr uint32_t ConfigurationSize = 284;
    static constexpr uint32_t OriginConfigurationSize = 274;
    static constexpr uint32_t UniverseSlots = 8;
    // Devices below this firmware take the 274-byte record and have no syslog.
    static constexpr uint16_t Firmware100 = 0x0100;
    // The firmware of the old bootloader keys; a device past it never goes back to it.
    static constexpr uint32_t OldKeysFirmwareVersion = 0x0114;
    // The device port the library's own link uses; the internet port setting skips it.
    static constexpr uint32_t ReservedInternetPort = 2430;
    static constexpr uint32_t MacOffset = 158;

    enum Uid : uint32_t {
        SUID_Name = 0,
        SUID_HardFault = 32,
        SUID_KeypadMode = 34,
        SUID_LogDays = 28,
        SUID_LogsType = 29,
        SUID_SyslogServer = 30,
        SUID_SyslogPort = 31
    };

#pragma pack(push, 1)
    // The record as it travels to and from the device, little-endian.
    struct Configuration_100 {
        Qor_OrbConfigurationHeader header;  // serial, product, device word, name, password
        uint8_t summerDstDay;               // 32
        uint8_t summerDstMonth;
        uint8_t winterDstDay;
        uint8_t winterDstMonth;
        Qor_OrbDevice::DMXConf dmx[UniverseSlots];  // 36
        uint32_t checkWord;                         // 100, the device's
        int32_t timeZone;                           // minutes
        uint8_t reserved108[4];
        double latitude;  // 112
        double longitude;
        uint8_t reserved128[5];
        uint8_t logsType;              // 133
        uint16_t internetPort;         // 134
        uint16_t publicTcpPort;        // 136
        uint8_t remotePasswordLength;  // 138
        uint8_t debugFlags;            // 139, bit 0 stop on hard fault
        uint16_t publicUdpPort;        // 140
        uint8_t reserved142;
        uint8_t logDays;          // 143
        uint8_t ethernetEnabled;  // 144
        uint8_t dhcp;
        uint8_t address[4];  // 146, first octet first
        uint8_t mask[4];
        uint8_t gateway[4];
        uint8_t mac[6];                  // 158
        uint8_t dnsServer[4];            // 164
        uint32_t showMemorySize;         // 168, the transport's
        uint8_t ntpEnabled;              // 172
        uint8_t internetFlags;           // 173, bit 0 internet, bit 1 UPnP IGD
        uint8_t softwarePasswordLength;  // 174
        uint8_t lanUsage;                // 175, bit 0
        uint8_t softwarePassword[32];    // 176, UTF-8, not terminated
        uint8_t remotePassword[32];      // 208
        char ntpServer[32];              // 240, zero-padded
        uint8_t reserved272;
        uint8_t keypadMode;     // 273, model A
        uint32_t syslogServer;  // 274, first octet in the most significant byte
        uint16_t syslogPort;    // 278
        uint8_t reserved280[4];
    };
    // The record of firmware below 1.00: the same bytes cut after the keypad mode.
    struct Configuration_origin {
        Qor_OrbConfigurationHeader header;
        uint8_t body[OriginConfigurationSize - sizeof(Qor_OrbConfigurationHeader)];
    };
#pragma pack(pop)

    // The family defaults, built once at load; serial, product, device word and MAC are
    // put in per device when they are written.
    static const Configuration_100 DefaultConfiguration;

    Qor_Parvo11();
    ~Qor_Parvo11() override;

    // The transport: copies the record into the object and into the device identity.
    virtual bool initMemberFromConfiguration(const Configuration_100& record) = 0;
    // False (error 28) below 284 bytes, and (error 31) for another device's record once this
    // device's serial is known; bytes past 284 are ignored.
    bool loadExternalConfiguration(const std::vector<uint8_t>& record) override;
    bool setDmxSettings(uint32_t index, const DMXConf& conf) override;
    using Qor_OrbDmxDevice::setDmxSettings;
    uint32_t getConfigurationSize() const override { return ConfigurationSize; }
    // Refuses to go back to the old-keys firmware from a newer one (error 19).
    bool updateAllFirmwares(Qor_FirmwareChannel channel, bool force) override;
    int getAdvancedRtcSupport() const override { return 2; }
    // Only a name that resolves to an address is stored.
    bool setNtpServer(bool enabled, const std::string& server) override;
    // Writes a dirty record and, unless told not to, restarts the device.
    bool storeSettings(bool withoutRestart) override;
    bool isFindMeQuerySupported() override { return true; }

    // Where this family's record keeps the internet passwords.
    const Qor_OrbInternetInterface::Fields* getInternetRecordFields() const override {
        return &Qor_OrbInternetInterface::Fields_Parvo11_100;
    }

    // The family's default MAC: the maker's prefix, then serial - 1000000 + 227999 in 24
    // bits, most significant byte first. The same on the three models.
    static void getDefaultMacAddress(uint8_t mac[6], uint32_t serial);
    void getDefaultMacAddress(uint8_t mac[6]) const override;

    // The models' link-cipher constants, from the secrets file ("parvo11a.ecc_qf", 33 bytes;
    // "parvo11a.link_iv", 16; "parvo11a.ecc_cloud", 33; likewise parvo11b and parvo11d).
    // Loaded on first use, the same buffer on every call; null with the secret's error when
    // the value is missing or malformed.
    enum Model : uint32_t { ModelA = 0, ModelB = 1, ModelD = 2 };
    enum LinkSecret : uint32_t { Secret_EccQf = 0, Secret_LinkIv = 1, Secret_EccCloud = 2 };
    static const uint8_t* getLinkSecret(Model model, LinkSecret which);

    // The capability record of every universe: 512 channels, input, output and RDM.
    static Qor_DmxUniverse::DongleInfo getUniverseInfo(uint32_t index);

    // The in-memory record; the transports fill it and read it under the device mutex.
    const Configuration_100& getConfiguration() const { return _configuration; }

protected:
    // The setting operations shared by the three models; the keypad list is model A's
    // (null on B and D, which then neither declare nor serve uid 34).
    void pDeclareSettings(std::vector<Qor_Variant>* keypadModes);
    void pGetSettingValue(uint32_t uid, Qor_Variant& value,
                          const std::vector<Qor_Variant>* keypadModes);
    bool pSetSettingValue(uint32_t uid, const Qor_Variant& value, bool withKeypad);
    // Writes the family defaults with the device's identity and default MAC.
    bool pRestoreDefaultSettings(bool withoutRestart);

    Configuration_100 _configuration{};

private:
    bool pWriteRecord();
    void pRefreshLogItems();
};

static_assert(sizeof(Qor_Parvo11::Configuration_100) == Qor_Parvo11::ConfigurationSize,
              "the record is 284 bytes on the wire");
static_assert(sizeof(Qor_Parvo11::Configuration_origin) == Qor_Parvo11::OriginConfigurationSize,
              "the older record is its first 274 bytes");
