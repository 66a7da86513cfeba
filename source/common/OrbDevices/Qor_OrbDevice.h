#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "Firmware/Qor_FirmwareManagementInterface.h"
#include "Interfaces/Qor_OrbSettingsInterface.h"
#include "ObjectModel/Qor_Device.h"
#include "ObjectModel/Qor_OldProductCodeConverter.h"
#include "ObjectModel/Qor_Variant.h"
#include "OrbDevices/Qor_OrbConfigurationHeader.h"

class Qor_SettingItemChanger;

// The maker's organisationally unique identifier, the first three bytes of every default
// MAC a model derives from its serial. A build setting: the placeholder is a locally
// administered prefix.
#ifndef QOR_MAC_OUI_0
#define QOR_MAC_OUI_0 0x02
#define QOR_MAC_OUI_1 0x00
#define QOR_MAC_OUI_2 0x00
#endif

// Common base of every device of the maker's families, on every transport: the identity as
// the device stores it (serial, product word, name, password), the operating mode, the state
// of the configuration copy and the firmware verdict, and the Orb steps of the generic open
// sequence. Transport bases and models fill the pure operations and call the base's version
// of an operation they extend last. The configuration members change only under the device
// mutex (the open sequence and the settings paths hold it).
class Qor_OrbDevice : public virtual Qor_Object,
                      public virtual Qor_Device,
                      public virtual Qor_OrbSettingsInterface,
                      public virtual Qor_FirmwareManagementInterface {
public:
    using Qor_Device::getInterface;

    enum Mode : int32_t { Mode_Unknown = -1, Mode_DmxInOut = 2, Mode_StandAlone = 3 };
    enum ComponentUid : int32_t { ComponentUid_Hardware = 0, ComponentUid_Flash = 2 };
    // What writeDefaultConfig does besides writing the model's default record.
    enum DefaultConfigVariant : int32_t {
        DefaultConfig_Standard = 0,    // marks the configuration dirty first
        DefaultConfig_DefaultMac = 1,  // fills the record's MAC from the serial
        DefaultConfig_Plain = 2
    };

#pragma pack(push, 1)
    struct DMXConf {
        uint16_t mbb;
        uint16_t breakTime;
        uint16_t mab;
        uint16_t mbs;
    };
    struct SunriseConf {
        int32_t timeZone;
        double latitude;
        double longitude;
    };
#pragma pack(pop)

    static const DMXConf StandardDmxConf;
    static const DMXConf PerformanceDmxConf;
    static const SunriseConf DEFAULT_SUNRISECONF;
    static constexpr uint8_t MAC_OUI_0 = QOR_MAC_OUI_0;
    static constexpr uint8_t MAC_OUI_1 = QOR_MAC_OUI_1;
    static constexpr uint8_t MAC_OUI_2 = QOR_MAC_OUI_2;
    static constexpr uint32_t InvalidSerialNumber = 0xFFFFFFFFu;
    static constexpr uint64_t InterComTimeoutMs = 10000;

    Qor_OrbDevice();
    ~Qor_OrbDevice() override;

    // Identity.
    uint32_t getSerialNumber() const { return _serialNumber; }
    bool isSerialNumberValid() const { return _serialNumber.load() != InvalidSerialNumber; }
    static std::string generateUID(Qor_DeviceTypeId typeId, uint32_t serial);
    std::string getUid() const override;
    Qor_WString getDeviceName() override;
    std::string getName() const override;
    void setName(const std::string& name) override;
    // The device password is a secret: it never enters a log line or a text form.
    std::string getPassword() const override;
    void setPassword(const std::string& password) override;
    Qor_DeviceTypeId getDeviceTypeIdForOrbSettingInterface() const override {
        return getDeviceTypeId();
    }
    virtual Qor_ProductCode getProductCode() const;
    virtual uint32_t getHwProductCode();
    virtual uint32_t getHwProductCode() const;
    static std::vector<Qor_ProductCode> getSupportedProductsCodesForDeviceTypeId(
        Qor_DeviceTypeId typeId);

    // Mode.
    virtual Mode getMode() const { return _mode; }
    bool setMode(Mode mode);

    // Hardware identity.
    virtual bool getHardwareUID(uint32_t words[4]);
    virtual bool isGetHardwareUIDSupported() = 0;
    virtual bool getComponentUID(std::vector<uint32_t>& words, ComponentUid component) = 0;
    std::map<ComponentUid, std::vector<uint32_t>> getHwUids();
    virtual bool isGetFlashUIDSupported() { return false; }

    // Interfaces: 15 settings (while the communication is open); 10 firmware management only
    // where a model's own answer offers it.
    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;

    // Model facts.
    virtual uint32_t getSerialMin() const = 0;
    virtual uint32_t getSerialMax() const = 0;
    virtual const uint8_t* getFirmware(Qor_FirmwareChannel channel) const = 0;
    virtual const uint8_t* getFirmwareKey(Qor_FirmwareChannel channel) const = 0;
    // Bytes readable at getFirmwareKey; a key field of a firmware file takes at most its
    // first FirmwareKeyFieldSize, zeros fill the rest.
    virtual uint32_t getFirmwareKeySize(Qor_FirmwareChannel) const { return FirmwareKeyFieldSize; }
    static constexpr uint32_t FirmwareKeyFieldSize = 128;
    virtual uint32_t getFirmwareSize(Qor_FirmwareChannel channel) const = 0;
    virtual uint32_t getBackwardCompatibleFirmwareMin() const = 0;
    virtual uint32_t getCompatibleFirmwareMax() const = 0;
    virtual uint32_t getConfigurationSize() const = 0;
    // Key length, key, image size, image and, when asked, the SHA-256 of all of it. A channel
    // without an image fails with error 19 before anything is written.
    virtual bool generateFirmwareBinFile(Qor_FirmwareChannel channel, std::ostream& stream,
                                         bool withDigest) const;

    // Firmware compatibility.
    virtual bool isDeviceSideBackwardCompatibilitySupported() = 0;
    virtual bool checkMasterVersion(bool& compatible) = 0;
    virtual bool sendMasterVersion() = 0;
    uint16_t getDeviceFirmwareVersion() const override {
        return static_cast<uint16_t>(_firmwareVersion & 0xFFFF);
    }
    bool checkDeviceFirmwareCompatible(bool& compatible) override;
    bool updateAllFirmwares(Qor_FirmwareChannel channel, bool force) override;
    bool updateCompatibilityMode(bool force);
    void invalidCompatibilityModeCache() { _compatibilityMode = -1; }
    int32_t getCompatibilityMode() const { return _compatibilityMode; }

    // Configuration record.
    virtual void setConfigDirty() { _configUpToDate = false; }
    bool reloadSettings() override { return isConfigUpToDate(true); }
    // The model's reader: reads and decodes its record while the copy is not up to date.
    virtual bool isConfigUpToDate(bool reload) = 0;
    virtual bool isConfigUpToDate(bool) const { return _configUpToDate; }
    // Up to date for reading settings from: an open device's copy that holds changes not
    // stored yet is read as it stands, not traded for the device's record.
    bool isConfigReadable();
    virtual bool getRawConfiguration(std::vector<uint8_t>& record);
    // A record from another library instance; error 19 unless the model accepts one.
    virtual bool loadExternalConfiguration(const std::vector<uint8_t>& record);
    virtual bool checkAll(bool communication, bool initialized) const = 0;
    virtual bool declareLogSettings(Qor_SettingItemChanger* changer, bool withSyslog);
    const std::vector<Qor_Variant>& getLogTypeValues() const { return _logTypeValues; }

    template <typename Conf>
    bool initMemberFromConfiguration(const Conf& record);
    // Refuses a record of another device (error 31, nothing sent); puts the device's own
    // third header word, name and password into it and writes it whole.
    template <typename Conf>
    bool writeConfig(Conf record);
    template <typename Conf>
    bool writeDefaultConfigRecord(const Conf& defaults, DefaultConfigVariant variant,
                                  uint32_t macOffset = 0);
    // Over Model::Configuration, Model::DefaultConfiguration, Model::DefaultConfigKind and,
    // for the default-MAC variant, Model::MacOffset.
    template <typename Model>
    bool writeDefaultConfig();
    // An older record type filled from the first bytes of the model's default record.
    template <typename Conf, typename Default>
    bool writeDefaultConfigCompatibility(const Default& defaults, DefaultConfigVariant variant,
                                         uint32_t macOffset = 0);

    // Log group: record offsets of the fields, per record type.
    struct LogFields {
        uint32_t fatFsDays;
        uint32_t logsType;
        uint32_t syslogIpv4;
        uint32_t syslogPort;
    };
    static const LogFields LogFields_Parvo11_100;
    static const LogFields LogFields_Varn1A;
    static const LogFields LogFields_Varn2A;
    template <typename Conf>
    static void getSettingValueLog(const Conf& record, const LogFields& fields, uint32_t uid,
                                   Qor_Variant& out, const std::vector<Qor_Variant>& logTypes);
    template <typename Conf>
    static void setSettingValueLog(Conf& record, const LogFields& fields, uint32_t uid,
                                   const Qor_Variant& value);
    static void getSettingValueLog(const uint8_t* record, uint32_t size, const LogFields& fields,
                                   uint32_t uid, Qor_Variant& out,
                                   const std::vector<Qor_Variant>& logTypes);
    static void setSettingValueLog(uint8_t* record, uint32_t size, const LogFields& fields,
                                   uint32_t uid, const Qor_Variant& value);

    // Product-code tables of a model: Model::productCodeToVersion[57] and Model::VersionsInfos.
    template <typename Model>
    const typename Model::Version& getVersionT() const;
    template <typename Model>
    const typename Model::VersionInfo& getVersionInfoT() const;

    // The model's default MAC: the maker's prefix and the low 24 bits of the serial.
    virtual void getDefaultMacAddress(uint8_t mac[6]) const;

    bool initialize(bool reload) override;
    virtual bool initializeBusyDevice();
    bool initializeBusyDeviceWithInterCom(uint64_t& instanceId) override;
    virtual void catchCommnunicationError(Qor_ErrorCode, bool) {}
    virtual bool isCommunicationStackReady() { return true; }
    // The self-check of the models that have none of their own; a model hides it with its own.
    static bool performStaticTest() { return true; }
    void pAboutToBeDestroyed() override;

protected:
    virtual bool pSetMode(Mode mode);
    virtual bool pGetHardwareUID(uint32_t words[4]) = 0;
    void stateEntryAction(Qor_DeviceState oldState, Qor_DeviceState newState) override;
    bool pOpenCommunication(bool full) override { return Qor_Device::pOpenCommunication(full); }
    // Asks the other library instances on the machine for this device's record; the
    // transport bases and tests replace it.
    virtual bool pQueryExternalConfiguration(const std::string& uid, uint64_t& instanceId,
                                             std::vector<uint8_t>& record, uint64_t timeoutMs);
    // A record from elsewhere must be this device's: size, serial and product are checked
    // (error 31) and its password bytes are cleared, so none is taken from outside.
    bool pCheckExternalConfiguration(std::vector<uint8_t>& record) const;
    // After a firmware update left the Wi-Fi module uninitialised; the Wi-Fi models override.
    virtual bool pRestoreDefaultWifiSettings();
    // A verdict made on another firmware says nothing of this one: an update made elsewhere
    // and seen in a later record is judged anew.
    void pSetFirmwareVersion(uint32_t version) {
        if (!_firmwareVersionKnown || version != _firmwareVersion) invalidCompatibilityModeCache();
        _firmwareVersion = version;
        _firmwareVersionKnown = true;
    }
    void pSetSerialNumber(uint32_t serial) { _serialNumber = serial; }
    void pSetHwProductCode(uint32_t code) { _hwProductCode = code; }
    void pSetHeaderWord(uint32_t word) { _headerWord = word; }
    uint32_t getHeaderWord() const { return _headerWord; }
    bool isFirmwareVersionKnown() const { return _firmwareVersionKnown; }
    static Qor_ProductCode pVersionIndexCode(Qor_ProductCode code) {
        return (code < 0 || code >= Qor_OldProductCodeConverter::ProductCodeCount)
                   ? Qor_ProductCode(0)
                   : code;
    }
    static std::string pFieldText(const char field[10]);
    static void pSetField(char field[10], const std::string& text);
    bool pWriteHeaderChecked(Qor_OrbConfigurationHeader& header) const;
    // Out of line: inlined into every model's record templates, the copies into the name and
    // password fields drew false overflow warnings from optimised builds.
    void pTakeRecordHeader(const Qor_OrbConfigurationHeader& header);
    // Error 65 outside the model's range, both ends included.
    bool pCheckSerialRange() const;

    uint32_t _firmwareVersion = 0;
    bool _firmwareVersionKnown = false;
    // Read by the bus's discovery replies (no device lock) while a record read sets it.
    std::atomic<uint32_t> _serialNumber{InvalidSerialNumber};
    uint32_t _hwProductCode = 0;
    uint32_t _headerWord = 0;
    // The name has a lock of its own: the device list reads it while a show write or an open
    // holds the device mutex for as long as the device takes to answer.
    mutable Qor_Mutex _nameLock{Qor_Mutex::Plain};
    char _name[10] = {};
    char _password[10] = {};
    // Read by live sends that do not hold the device's mutex.
    std::atomic<Mode> _mode{Mode_Unknown};
    // Set by a reload under the device-information lock, cleared by any setter: atomic.
    std::atomic<bool> _configUpToDate{false};
    int32_t _compatibilityMode = -1;
    std::vector<Qor_Variant> _logTypeValues;
};

#include "OrbDevices/Qor_OrbDeviceTemplates.h"
