#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "Cryptography/Qor_SecretValue.h"
#include "Network/Qor_HostAddress.h"
#include "ObjectModel/Qor_NamedVariant.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "ObjectModel/Qor_SettingItemChanger.h"
#include "OrbDevices/Qor_OrbDmxDevice.h"
#include "OrbDevices/Qor_OrbEthernetInterface.h"
#include "OrbDevices/Qor_OrbInternetInterface.h"
#include "OrbDevices/Qor_OrbRtc.h"
#include "OrbDevices/Varn/Qor_VarnRecords.h"
#include "Runtime/Qor_MutexLocker.h"
#include "StandAlone/Interfaces/Qor_NsaInterface.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationTemplateForZuv.h"

// The NTP host and DNS server of the default records: build settings, empty unless the build
// names them (the DNS server then reads 0.0.0.0).
#ifndef QOR_DEFAULT_NTP_SERVER
#define QOR_DEFAULT_NTP_SERVER ""
#endif
#ifndef QOR_DEFAULT_DNS_SERVER
#define QOR_DEFAULT_DNS_SERVER ""
#endif

// The model layer of one Varn controller, M (Qor_Varn1A or Qor_Varn2A), over its record T
// describes: identity, the in-memory record with the setting items built on it, its store and
// restore, the firmware downgrade rule and the NSA answers of the model. Abstract: a
// transport leaf builds the virtual bases and implements initMemberFromConfiguration.
template <typename M, typename T>
class Qor_VarnModel : public Qor_SettingItemChanger,
                      public virtual Qor_OrbDmxDevice,
                      public virtual Qor_NsaInterface,
                      public virtual Qor_NsaSpecificationTemplateForZuv<M>,
                      public virtual Qor_OrbRtc,
                      public virtual Qor_OrbEthernetInterface,
                      public virtual Qor_OrbInternetInterface {
public:
    using Configuration = typename T::Configuration;
    using Qor_OrbDmxDevice::getInterface;
    using Qor_OrbDmxDevice::setDmxSettings;
    using Qor_SettingItemChanger::getSettingValue;
    using Qor_SettingItemChanger::setSettingValue;

    static constexpr uint32_t ConfigurationSize = sizeof(Configuration);
    static constexpr uint32_t SerialMin = T::SerialMin;
    static constexpr uint32_t SerialMax = T::SerialMax;
    static constexpr uint32_t UniverseCount = T::Universes;
    // The version of the old-keys image: a device past it never goes back to it.
    static constexpr uint16_t OldKeysFirmwareVersion = T::OldKeysVersion;
    static constexpr uint32_t ReservedInternetPort = 2430;
    static constexpr uint32_t MacOffset = offsetof(Configuration, mac);

    enum Uid : uint32_t { SUID_Name = 0, SUID_HardFault = 32, SUID_UsbMode = 33 };

    Qor_VarnModel() : Qor_NsaSpecificationTemplateForZuv<M>(this) {}
    ~Qor_VarnModel() override = default;

    // The transport: copies the record into the model and the identity into the device.
    virtual bool initMemberFromConfiguration(const Configuration& record) = 0;

    static const Configuration& defaultConfiguration() {
        static const Configuration defaults = buildDefaults();
        return defaults;
    }
    // The maker's prefix, then serial - first serial + the model's block start in 24 bits,
    // most significant byte first.
    static void getDefaultMacAddress(uint8_t mac[6], uint32_t serial) {
        const uint32_t value = serial - T::SerialMin + T::MacBlockStart;
        mac[0] = MAC_OUI_0;
        mac[1] = MAC_OUI_1;
        mac[2] = MAC_OUI_2;
        mac[3] = static_cast<uint8_t>(value >> 16);
        mac[4] = static_cast<uint8_t>(value >> 8);
        mac[5] = static_cast<uint8_t>(value);
    }
    void getDefaultMacAddress(uint8_t mac[6]) const override {
        getDefaultMacAddress(mac, getSerialNumber());
    }
    // The model's link constants from the secrets file ("<model>.ecc_qf" 33 bytes,
    // "<model>.link_iv" 16, "<model>.ecc_cloud" 33); null with the secret's error when absent.
    static const uint8_t* eccQf() { return secret(0); }
    static const uint8_t* linkIv() { return secret(1); }
    static const uint8_t* eccCloud() { return secret(2); }
    static Qor_DmxUniverse::DongleInfo getUniverseInfo(uint32_t) {
        return Qor_DmxUniverse::DongleInfo{512, true, true, true};
    }

    const Configuration& getConfiguration() const { return _configuration; }

    uint32_t getSerialMin() const override { return T::SerialMin; }
    uint32_t getSerialMax() const override { return T::SerialMax; }
    uint32_t getConfigurationSize() const override { return ConfigurationSize; }
    int getAdvancedRtcSupport() const override { return 2; }
    int getSupportedFileVersion() const override { return 4; }
    bool isFindMeQuerySupported() override {
        return getDeviceFirmwareVersion() >= T::FindMeFirmware;
    }
    const Qor_OrbInternetInterface::Fields* getInternetRecordFields() const override {
        return &T::internetFields();
    }

    // False (error 28) below the record's size, and (error 31) for another device's record
    // once this device's serial is known; bytes past the record are ignored.
    bool loadExternalConfiguration(const std::vector<uint8_t>& bytes) override {
        if (bytes.size() < ConfigurationSize) {
            QOR_SET_ERROR(Qor_Error_InvalidArgument, "configuration record too short");
            return false;
        }
        Configuration copy;
        std::memcpy(&copy, bytes.data(), sizeof(copy));
        Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
        // Loading takes the record's identity, so the check a later write makes could no
        // longer tell another device's record from this one's: it is made here.
        if (isSerialNumberValid() && (copy.header.serialNumber != getSerialNumber() ||
                                      copy.header.productCode != _hwProductCode)) {
            QOR_SET_ERROR(Qor_Error_OperationNotPermitted,
                          "Configuration record of another device");
            return false;
        }
        return initMemberFromConfiguration(copy);
    }
    bool setDmxSettings(uint32_t index, const DMXConf& conf) override {
        return Qor_OrbDmxDevice::setDmxSettings(_configuration, index, conf,
                                                offsetof(Configuration, dmx));
    }
    bool updateAllFirmwares(Qor_FirmwareChannel channel, bool force) override {
        if (getDeviceFirmwareVersion() > T::OldKeysVersion &&
            getLibraryFirmareVersion(channel) <= T::OldKeysVersion) {
            QOR_SET_ERROR(Qor_Error_Qor_NotSupported,
                          "You can't downgrade firmware for this version");
            return false;
        }
        return Qor_OrbDevice::updateAllFirmwares(channel, force);
    }
    // Only a name that resolves to an address is stored.
    bool setNtpServer(bool enabled, const std::string& server) override {
        if (!Qor_HostAddress::getHostByName(server).isValid()) return false;
        return Qor_OrbRtc::setNtpServer(enabled, server);
    }

    std::vector<Qor_StandAloneTypeAndConstants::PatchIoInfo> getDefaultPatchIo() const override {
        std::vector<Qor_StandAloneTypeAndConstants::PatchIoInfo> patch =
            Qor_NsaSpecification::getDefaultPatchIo();
        if constexpr (T::Relays > 0) {
            const uint32_t end =
                patch.empty() ? 0 : patch.back().startChannel + patch.back().channelCount;
            const uint32_t limit = this->getMaxChannelCount();
            for (uint32_t relay = 0; relay < T::Relays && end + relay < limit; ++relay)
                patch.emplace_back(static_cast<uint16_t>(end + relay), 0, 1,
                                   Qor_StandAloneTypeAndConstants::PatchIo_Relay,
                                   static_cast<uint8_t>(relay), Qor_IoMode_Output);
        }
        return patch;
    }
    std::vector<uint16_t> getAvailableConditions() const override {
        std::vector<uint16_t> conditions = Qor_NsaSpecification::getAvailableConditions();
        if constexpr (T::BeatCondition) conditions.push_back(15);
        return conditions;
    }

    void declareSettings() override {
        if constexpr (T::HasUsbMode) {
            _usbModes.clear();
            const wchar_t* names[3] = {L"Auto", L"Front", L"Rear"};
            for (int mode = 0; mode < 3; ++mode)
                _usbModes.emplace_back(
                    Qor_NamedVariant(Qor_WString(names[mode]), Qor_Variant(mode)));
            addSettingItemZuvName();
        } else {
            addSettingItem(new Qor_SettingItem(SUID_Name, this, "About", "Device name",
                                               std::string(), Qor_Variant::VT_Qor_String));
        }
        Qor_OrbRtc::addRtcSettings(this, this, true);
        addEthernetSettings(true);
        addInternetSettings(true, true, true, true, true);
        if (isUpnpIgdSupported()) addUpnpSettings();
        addSettingItem(new Qor_SettingItem(SUID_HardFault, this, "Debug", "Hard Fault",
                                           std::string(), Qor_Variant::VT_BOOL));
        if constexpr (T::HasUsbMode) {
            const std::list<Qor_Variant> allowed(_usbModes.begin(), _usbModes.end());
            addSettingItem(new Qor_SettingItem(SUID_UsbMode, this, "USB", "USB Mode", std::string(),
                                               Qor_Variant::VT_Qor_NamedVariant, allowed));
        }
        declareLogSettings(this, pHasSyslog());
    }

    void getSettingValue(uint32_t uid, Qor_Variant& value) override {
        const Configuration& r = _configuration;
        if (uid == SUID_Name) {
            value = Qor_Variant(getName());
        } else if (uid >= 2 && uid <= 8) {
            Qor_OrbRtc::getSettingValueNtp(r, T::rtcFields(), uid, value);
        } else if ((uid >= 11 && uid <= 16) || uid == 27) {
            getSettingValue_DnsServer(r, T::ethernetFields(), uid, value);
        } else if (uid >= 28 && uid <= 31) {
            getSettingValueLog(r, T::logFields(), uid, value, getLogTypeValues());
            pRefreshLogItems();
        } else if (uid == SUID_HardFault) {
            value = Qor_Variant((r.debugFlags & 1) != 0);
        } else if (uid == SUID_UsbMode) {
            if constexpr (T::HasUsbMode) {
                if (!_usbModes.empty())
                    value = r.usbMode < _usbModes.size() ? _usbModes[r.usbMode] : _usbModes.front();
            }
        } else if (uid >= 17 && uid <= 24) {
            getInternetSettingValue(r, T::internetFields(), uid, value);
        }
    }

    bool setSettingValue(uint32_t uid, const Qor_Variant& value) override {
        Configuration& r = _configuration;
        bool known = true;
        if (uid == SUID_Name) {
            setName(value.toString());
        } else if (uid >= 2 && uid <= 8) {
            Qor_OrbRtc::setSettingValueNtp(r, T::rtcFields(), uid, value);
        } else if ((uid >= 11 && uid <= 16) || uid == 27) {
            setSettingValue_DnsServer(r, T::ethernetFields(), uid, value);
        } else if (uid >= 28 && uid <= 31) {
            setSettingValueLog(r, T::logFields(), uid, value);
        } else if (uid == SUID_HardFault) {
            r.debugFlags = value.toBool() ? static_cast<uint8_t>(r.debugFlags | 1)
                                          : static_cast<uint8_t>(r.debugFlags & ~1);
        } else if (uid == Qor_OrbInternetInterface::SUID_InternetPort) {
            uint32_t port = value.toUint32();
            // The library's own port is never given away to internet access.
            if (port == ReservedInternetPort)
                port = r.internetPort < ReservedInternetPort ? ReservedInternetPort + 1
                                                             : ReservedInternetPort - 1;
            r.internetPort = static_cast<uint16_t>(port);
        } else if (uid >= 17 && uid <= 24) {
            setInternetSettingValue(r, T::internetFields(), uid, value);
        } else if (uid == SUID_UsbMode && T::HasUsbMode) {
            if constexpr (T::HasUsbMode) r.usbMode = static_cast<uint8_t>(value.toInt());
        } else {
            known = false;
        }
        setConfigDirty();
        if (!known) QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "no such setting");
        return known;
    }

    // Writes a dirty record and, unless told not to, restarts the device.
    bool storeSettings(bool withoutRestart) override {
        Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
        if (static_cast<const Qor_OrbDevice*>(this)->isConfigUpToDate(false)) return true;
        if (!writeConfig(_configuration)) return false;
        _configUpToDate = true;
        // Only a record the device took changes the password the library logs in with.
        const size_t length = std::min<size_t>(_configuration.softwarePasswordLength,
                                               sizeof(_configuration.softwarePassword));
        setCredential(
            std::string(reinterpret_cast<const char*>(_configuration.softwarePassword), length),
            "software");
        if (withoutRestart) return true;
        return pRestart(false, true);
    }

    // Writes the model's defaults with the device's identity and default MAC.
    bool restoreDefaultSettings(bool withoutRestart) override {
        Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
        if (!checkAll(false, false)) return false;
        if (!writeDefaultConfigRecord(defaultConfiguration(), DefaultConfig_DefaultMac, MacOffset))
            return false;
        // The copy now holds what the device holds, so that a later store cannot write the
        // old values back over the defaults.
        Configuration defaults = defaultConfiguration();
        defaults.header.serialNumber = getSerialNumber();
        defaults.header.productCode = _hwProductCode;
        defaults.header.headerWord = getHeaderWord();
        getDefaultMacAddress(defaults.mac);
        _configuration = defaults;
        Qor_OrbDevice::initMemberFromConfiguration(_configuration);
        if (withoutRestart) return true;
        if (!pRestart(false, true)) return false;
        return reloadSettings();
    }

protected:
    bool pHasSyslog() const { return getDeviceFirmwareVersion() >= T::SyslogFirmware; }
    static const uint8_t* secret(int which) {
        static Qor_SecretValue secrets[3] = {{std::string(T::SecretPrefix) + ".ecc_qf", 33},
                                             {std::string(T::SecretPrefix) + ".link_iv", 16},
                                             {std::string(T::SecretPrefix) + ".ecc_cloud", 33}};
        return secrets[which].get();
    }

    Configuration _configuration{};

private:
    void pRefreshLogItems() {
        if (!pHasSyslog() || !isSettingsDeclared()) return;
        const uint8_t type = _configuration.logsType;
        if (Qor_SettingItem* days = getSettingItemByUID(28)) days->setEnabled(type == 1);
        for (uint32_t uid : {30u, 31u})
            if (Qor_SettingItem* item = getSettingItemByUID(uid)) item->setEnabled(type > 1);
    }

    static Configuration buildDefaults() {
        Configuration r{};
        r.header.serialNumber = InvalidSerialNumber;
        std::memcpy(r.header.name, "DEFAULT", 7);
        r.summerDstDay = 31;
        r.summerDstMonth = 3;
        r.winterDstDay = 27;
        r.winterDstMonth = 10;
        for (DMXConf& conf : r.dmx) conf = PerformanceDmxConf;
        r.timeZone = DEFAULT_SUNRISECONF.timeZone;
        r.latitude = DEFAULT_SUNRISECONF.latitude;
        r.longitude = DEFAULT_SUNRISECONF.longitude;
        r.internetPort = ReservedInternetPort;
        r.ethernetEnabled = 1;
        r.dhcp = 1;
        pParseAddress(QOR_DEFAULT_DNS_SERVER, r.dnsServer);
        r.syslogPort = 514;
        r.ntpEnabled = 1;
        r.internetFlags = 1;
        r.lanUsage = 1;
        r.syslogServer = 0xFFFFFFFFu;
        const char* ntp = QOR_DEFAULT_NTP_SERVER;
        std::memcpy(r.ntpServer, ntp, std::min(std::strlen(ntp), sizeof(r.ntpServer)));
        T::completeDefaults(r);
        return r;
    }
    // A dotted IPv4 text into four octets; anything else leaves them zero.
    static void pParseAddress(const char* text, uint8_t out[4]) {
        uint8_t octets[4] = {};
        const char* p = text;
        const char* end = text + std::strlen(text);
        for (int i = 0; i < 4; ++i) {
            unsigned value = 256;
            const auto [next, error] = std::from_chars(p, end, value);
            if (error != std::errc() || value > 255 || (i < 3 && (next == end || *next != '.')) ||
                (i == 3 && next != end))
                return;
            octets[i] = static_cast<uint8_t>(value);
            p = next + 1;
        }
        std::memcpy(out, octets, 4);
    }

    // The values of uid 33, rebuilt by every declareSettings.
    std::vector<Qor_Variant> _usbModes;
};
