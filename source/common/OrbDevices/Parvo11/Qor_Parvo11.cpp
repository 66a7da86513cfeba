#include "OrbDevices/Parvo11/Qor_Parvo11.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "Cryptography/Qor_SecretValue.h"
#include "Network/Qor_HostAddress.h"
#include "ObjectModel/Qor_NamedVariant.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

using Record = Qor_Parvo11::Configuration_100;

static_assert(offsetof(Record, dmx) == 36 && offsetof(Record, checkWord) == 100 &&
                  offsetof(Record, latitude) == 112 && offsetof(Record, logsType) == 133 &&
                  offsetof(Record, logDays) == 143 && offsetof(Record, mac) == 158 &&
                  offsetof(Record, showMemorySize) == 168 &&
                  offsetof(Record, softwarePassword) == 176 &&
                  offsetof(Record, remotePassword) == 208 && offsetof(Record, ntpServer) == 240 &&
                  offsetof(Record, keypadMode) == 273 && offsetof(Record, syslogServer) == 274 &&
                  offsetof(Record, syslogPort) == 278,
              "the record's fields sit where the device keeps them");

Record buildDefaults() {
    Record r{};
    r.header.serialNumber = Qor_OrbDevice::InvalidSerialNumber;
    std::memcpy(r.header.name, "DEFAULT", 7);
    r.summerDstDay = 31;
    r.summerDstMonth = 3;
    r.winterDstDay = 27;
    r.winterDstMonth = 10;
    for (Qor_OrbDevice::DMXConf& conf : r.dmx) conf = Qor_OrbDevice::PerformanceDmxConf;
    r.timeZone = 60;
    r.latitude = 43.6;
    r.longitude = 3.883;
    r.internetPort = Qor_Parvo11::ReservedInternetPort;
    r.ethernetEnabled = 1;
    r.dhcp = 1;
    const uint8_t dns[4] = {8, 8, 8, 8};
    std::memcpy(r.dnsServer, dns, sizeof(dns));
    r.ntpEnabled = 1;
    r.internetFlags = 1;
    r.lanUsage = 1;
    const char* ntp = QOR_DEFAULT_NTP_SERVER;
    std::memcpy(r.ntpServer, ntp, std::min(std::strlen(ntp), sizeof(r.ntpServer)));
    r.syslogServer = 0xFFFFFFFFu;
    r.syslogPort = 514;
    return r;
}

bool isEthernetUid(uint32_t uid) { return (uid >= 11 && uid <= 16) || uid == 27; }
bool isInternetUid(uint32_t uid) { return uid >= 17 && uid <= 24; }
bool isLogUid(uint32_t uid) { return uid >= 28 && uid <= 31; }
bool isClockUid(uint32_t uid) { return uid >= 2 && uid <= 8; }

}  // namespace

const Qor_Parvo11::Configuration_100 Qor_Parvo11::DefaultConfiguration = buildDefaults();

Qor_Parvo11::Qor_Parvo11()
    : Qor_OrbRtc(this), Qor_OrbEthernetInterface(this), Qor_OrbInternetInterface(this) {}

Qor_Parvo11::~Qor_Parvo11() = default;

const uint8_t* Qor_Parvo11::getLinkSecret(Model model, LinkSecret which) {
    static Qor_SecretValue secrets[3][3] = {
        {{"parvo11a.ecc_qf", 33}, {"parvo11a.link_iv", 16}, {"parvo11a.ecc_cloud", 33}},
        {{"parvo11b.ecc_qf", 33}, {"parvo11b.link_iv", 16}, {"parvo11b.ecc_cloud", 33}},
        {{"parvo11d.ecc_qf", 33}, {"parvo11d.link_iv", 16}, {"parvo11d.ecc_cloud", 33}}};
    if (model > ModelD || which > Secret_EccCloud) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
        return nullptr;
    }
    return secrets[model][which].get();
}

Qor_DmxUniverse::DongleInfo Qor_Parvo11::getUniverseInfo(uint32_t) {
    return Qor_DmxUniverse::DongleInfo{512, true, true, true};
}

void Qor_Parvo11::getDefaultMacAddress(uint8_t mac[6], uint32_t serial) {
    const uint32_t value = serial - 1000000u + 227999u;
    mac[0] = MAC_OUI_0;
    mac[1] = MAC_OUI_1;
    mac[2] = MAC_OUI_2;
    mac[3] = static_cast<uint8_t>(value >> 16);
    mac[4] = static_cast<uint8_t>(value >> 8);
    mac[5] = static_cast<uint8_t>(value);
}

void Qor_Parvo11::getDefaultMacAddress(uint8_t mac[6]) const {
    getDefaultMacAddress(mac, getSerialNumber());
}

bool Qor_Parvo11::loadExternalConfiguration(const std::vector<uint8_t>& record) {
    if (record.size() < ConfigurationSize) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "configuration record shorter than 284 bytes");
        return false;
    }
    Configuration_100 copy;
    std::memcpy(&copy, record.data(), sizeof(copy));
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    // Loading takes the record's identity, so the check a later write makes could no longer
    // tell another device's record from this one's: it is made here.
    if (isSerialNumberValid() && (copy.header.serialNumber != getSerialNumber() ||
                                  copy.header.productCode != _hwProductCode)) {
        QOR_SET_ERROR(Qor_Error_OperationNotPermitted, "Configuration record of another device");
        return false;
    }
    return initMemberFromConfiguration(copy);
}

bool Qor_Parvo11::setDmxSettings(uint32_t index, const DMXConf& conf) {
    return Qor_OrbDmxDevice::setDmxSettings(_configuration, index, conf);
}

bool Qor_Parvo11::updateAllFirmwares(Qor_FirmwareChannel channel, bool force) {
    if (getDeviceFirmwareVersion() > OldKeysFirmwareVersion &&
        getLibraryFirmareVersion(channel) <= OldKeysFirmwareVersion) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "You can't downgrade firmware for this version");
        return false;
    }
    return Qor_OrbDevice::updateAllFirmwares(channel, force);
}

bool Qor_Parvo11::setNtpServer(bool enabled, const std::string& server) {
    if (!Qor_HostAddress::getHostByName(server).isValid()) return false;
    return Qor_OrbRtc::setNtpServer(enabled, server);
}

bool Qor_Parvo11::storeSettings(bool withoutRestart) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (static_cast<const Qor_OrbDevice*>(this)->isConfigUpToDate(false)) return true;
    if (!pWriteRecord()) return false;
    _configUpToDate = true;
    // Only a record the device took changes the password the library logs in with.
    const size_t length = std::min<size_t>(_configuration.softwarePasswordLength,
                                           sizeof(_configuration.softwarePassword));
    setCredential(
        std::string(reinterpret_cast<const char*>(_configuration.softwarePassword), length));
    if (withoutRestart) return true;
    return pRestart(false, true);
}

bool Qor_Parvo11::pWriteRecord() {
    if (getDeviceFirmwareVersion() < Firmware100) {
        Configuration_origin origin;
        std::memcpy(&origin, &_configuration, sizeof(origin));
        return writeConfig(origin);
    }
    return writeConfig(_configuration);
}

bool Qor_Parvo11::pRestoreDefaultSettings(bool withoutRestart) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (!checkAll(false, false)) return false;
    const bool full = getDeviceFirmwareVersion() > 0x00FF;
    const bool written =
        full ? writeDefaultConfigRecord(DefaultConfiguration, DefaultConfig_DefaultMac, MacOffset)
             : writeDefaultConfigCompatibility<Configuration_origin>(
                   DefaultConfiguration, DefaultConfig_DefaultMac, MacOffset);
    if (!written) return false;
    // The copy now holds what the device holds, so that a later store cannot write the old
    // values back over the defaults; the show memory stays the device's.
    Configuration_100 defaults = DefaultConfiguration;
    defaults.header.serialNumber = getSerialNumber();
    defaults.header.productCode = _hwProductCode;
    defaults.header.headerWord = getHeaderWord();
    getDefaultMacAddress(defaults.mac);
    defaults.showMemorySize = _configuration.showMemorySize;
    _configuration = defaults;
    Qor_OrbDevice::initMemberFromConfiguration(_configuration);
    if (withoutRestart) return true;
    if (!pRestart(false, true)) return false;
    return reloadSettings();
}

void Qor_Parvo11::pDeclareSettings(std::vector<Qor_Variant>* keypadModes) {
    if (keypadModes) {
        keypadModes->clear();
        const wchar_t* names[3] = {L"Mode-A (Scene Triggering)", L"Mode-B (NSA TCA)",
                                   L"Mode-C (disabled)"};
        for (int mode = 0; mode < 3; ++mode)
            keypadModes->emplace_back(
                Qor_NamedVariant(Qor_WString(names[mode]), Qor_Variant(mode)));
    }
    addSettingItemZuvName();
    Qor_OrbRtc::addRtcSettings(this, this, true);
    addEthernetSettings(true);
    addInternetSettings(true, true, true, true, true);
    if (isUpnpIgdSupported()) addUpnpSettings();
    addSettingItem(new Qor_SettingItem(SUID_HardFault, this, "Debug", "Hard Fault", std::string(),
                                       Qor_Variant::VT_BOOL));
    if (keypadModes) {
        const std::list<Qor_Variant> allowed(keypadModes->begin(), keypadModes->end());
        addSettingItem(new Qor_SettingItem(SUID_KeypadMode, this, "Keypad", "Keypad Mode",
                                           std::string(), Qor_Variant::VT_Qor_NamedVariant,
                                           allowed));
    }
    declareLogSettings(this, getDeviceFirmwareVersion() > 0x00FF);
}

void Qor_Parvo11::pRefreshLogItems() {
    if (getDeviceFirmwareVersion() < Firmware100 || !isSettingsDeclared()) return;
    const uint8_t type = _configuration.logsType;
    if (Qor_SettingItem* days = getSettingItemByUID(SUID_LogDays)) days->setEnabled(type == 1);
    for (uint32_t uid : {SUID_SyslogServer, SUID_SyslogPort})
        if (Qor_SettingItem* item = getSettingItemByUID(uid)) item->setEnabled(type > 1);
}

void Qor_Parvo11::pGetSettingValue(uint32_t uid, Qor_Variant& value,
                                   const std::vector<Qor_Variant>* keypadModes) {
    const Configuration_100& r = _configuration;
    if (uid == SUID_Name) {
        value = Qor_Variant(getName());
    } else if (isClockUid(uid)) {
        Qor_OrbRtc::getSettingValueNtp(r, Qor_OrbRtc::Fields_Parvo11_100, uid, value);
    } else if (isEthernetUid(uid)) {
        getSettingValue_DnsServer(r, Qor_OrbEthernetInterface::Fields_Parvo11_100, uid, value);
    } else if (isLogUid(uid)) {
        getSettingValueLog(r, LogFields_Parvo11_100, uid, value, getLogTypeValues());
        pRefreshLogItems();
    } else if (uid == SUID_HardFault) {
        value = Qor_Variant((r.debugFlags & 1) != 0);
    } else if (uid == SUID_KeypadMode && keypadModes && !keypadModes->empty()) {
        value = r.keypadMode < keypadModes->size() ? (*keypadModes)[r.keypadMode]
                                                   : keypadModes->front();
    } else if (isInternetUid(uid)) {
        getInternetSettingValue(r, Qor_OrbInternetInterface::Fields_Parvo11_100, uid, value);
    }
}

bool Qor_Parvo11::pSetSettingValue(uint32_t uid, const Qor_Variant& value, bool withKeypad) {
    Configuration_100& r = _configuration;
    if (uid == SUID_Name) {
        setName(value.toString());
    } else if (isClockUid(uid)) {
        Qor_OrbRtc::setSettingValueNtp(r, Qor_OrbRtc::Fields_Parvo11_100, uid, value);
    } else if (isEthernetUid(uid)) {
        setSettingValue_DnsServer(r, Qor_OrbEthernetInterface::Fields_Parvo11_100, uid, value);
    } else if (isLogUid(uid)) {
        setSettingValueLog(r, LogFields_Parvo11_100, uid, value);
    } else if (uid == SUID_HardFault) {
        r.debugFlags = value.toBool() ? static_cast<uint8_t>(r.debugFlags | 1)
                                      : static_cast<uint8_t>(r.debugFlags & ~1);
    } else if (uid == SUID_KeypadMode && withKeypad) {
        r.keypadMode = static_cast<uint8_t>(value.toInt());
    } else if (uid == SUID_InternetPort) {
        uint32_t port = value.toUint32();
        // The library's own port is never given away to internet access.
        if (port == ReservedInternetPort)
            port = r.internetPort < ReservedInternetPort ? ReservedInternetPort + 1
                                                         : ReservedInternetPort - 1;
        r.internetPort = static_cast<uint16_t>(port);
    } else if (isInternetUid(uid)) {
        setInternetSettingValue(r, Qor_OrbInternetInterface::Fields_Parvo11_100, uid, value);
    } else {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "no such setting");
        return false;
    }
    setConfigDirty();
    return true;
}
