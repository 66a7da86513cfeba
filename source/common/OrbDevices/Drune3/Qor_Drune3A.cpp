#include "OrbDevices/Drune3/Qor_Drune3A.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iomanip>

#include "Interfaces/Qor_FileManagerInterface.h"
#include "Network/Qor_DottedIpv4.h"
#include "Network/Qor_HostAddress.h"
#include "ObjectModel/Qor_INTERFACE.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"
#include "OrbDevices/Qor_OrbEthernetInterface.h"
#include "OrbDevices/Qor_OrbInternetInterface.h"
#include "OrbDevices/Qor_OrbOwnRecord.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_StaticTest.h"

#ifndef QOR_DEFAULT_NTP_SERVER
#define QOR_DEFAULT_NTP_SERVER ""
#endif
#ifndef QOR_DEFAULT_DNS_SERVER
#define QOR_DEFAULT_DNS_SERVER ""
#endif

namespace {

using Record = Qor_Drune3A::GeneralConf;

static_assert(offsetof(Record, dmx) == 36 && offsetof(Record, timeZone) == 64 &&
                  offsetof(Record, latitude) == 72 && offsetof(Record, longitude) == 80 &&
                  offsetof(Record, cloudSecurity) == 92 && offsetof(Record, remotePort) == 94 &&
                  offsetof(Record, publicTcpPort) == 96 &&
                  offsetof(Record, remotePasswordLength) == 98 &&
                  offsetof(Record, publicUdpPort) == 100 &&
                  offsetof(Record, ethernetEnabled) == 104 && offsetof(Record, address) == 106 &&
                  offsetof(Record, mac) == 118 && offsetof(Record, dnsServer) == 124 &&
                  offsetof(Record, showMemorySize) == 128 && offsetof(Record, ntpEnabled) == 132 &&
                  offsetof(Record, softwarePasswordLength) == 134 &&
                  offsetof(Record, ntpAddress) == 136 &&
                  offsetof(Record, softwarePassword) == 140 &&
                  offsetof(Record, remotePassword) == 172 && offsetof(Record, ntpServer) == 204,
              "the record's fields sit where the device keeps them");

Record buildDefaults() {
    Record r{};
    r.header.serialNumber = Qor_OrbDevice::InvalidSerialNumber;
    std::memcpy(r.header.name, "DEFAULT", 7);
    r.summerDstDay = 31;
    r.summerDstMonth = 3;
    r.winterDstDay = 27;
    r.winterDstMonth = 10;
    for (Qor_OrbDevice::DMXConf& conf : r.dmx) conf = {100, 18, 2, 1};
    r.timeZone = 60;
    r.latitude = 43.6;
    r.longitude = 3.883;
    r.publicTcpPort = 2431;
    r.publicUdpPort = 2431;
    Qor_parseDottedIpv4(QOR_DEFAULT_DNS_SERVER, r.dnsServer);
    const char* ntp = QOR_DEFAULT_NTP_SERVER;
    std::memcpy(r.ntpServer, ntp, std::min(std::strlen(ntp), sizeof(r.ntpServer)));
    return r;
}

bool isClockUid(uint32_t id) { return id >= 2 && id <= 8; }
bool isEthernetUid(uint32_t id) { return (id >= 11 && id <= 16) || id == 27; }
bool isInternetUid(uint32_t id) { return id >= 17 && id <= 24; }

}  // namespace

const char* const Qor_Drune3A::ConfInitPath = "Show1\\conf.ini";
const Qor_Drune3A::GeneralConf Qor_Drune3A::DefaultConfiguration = buildDefaults();

Qor_Drune3A::Qor_Drune3A()
    : Qor_MultiDriveInterface(this), _nsa(static_cast<Qor_DmxSampledStandAloneInterface*>(this)) {}

Qor_Drune3A::~Qor_Drune3A() = default;

bool Qor_Drune3A::loadExternalConfiguration(const std::vector<uint8_t>& record) {
    static_assert(sizeof(GeneralConf) == ConfigurationSize);
    GeneralConf copy;
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (!Qor_readOwnRecord(*this, record, copy)) return false;
    return initMemberFromConfiguration(copy);
}

bool Qor_Drune3A::setDmxSettings(uint32_t index, const DMXConf& conf) {
    if (!Qor_OrbDmxDevice::setDmxSettings(_configuration, index, conf)) return false;
    setConfigDirty();
    return true;
}

int Qor_Drune3A::getAdvancedRtcSupport() const { return pFirmware() < 0x0103 ? 1 : 2; }

bool Qor_Drune3A::setNtpServer(bool enabled, const std::string& server) {
    // Before 2.10 the device keeps four bytes: a server without an IPv4 address would not be
    // stored, the old one staying in its place.
    uint32_t ip = 0;
    if (pFirmware() < FirmwareNtpName ? !ntpServerAddress(server, ip)
                                      : !Qor_HostAddress::getHostByName(server).isValid()) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "the NTP server name does not resolve");
        return false;
    }
    return Qor_OrbRtc::setNtpServer(enabled, server);
}

Qor_WString Qor_Drune3A::getDriveName(uint64_t) const { return Qor_WString(L"SdCard"); }

uint32_t Qor_Drune3A::getRecordSizeForFirmware() const {
    const uint32_t firmware = pFirmware();
    if (firmware < FirmwareConf204) return sizeof(Conf_1_11);
    if (firmware < FirmwareConf236) return sizeof(Conf_2_0);
    return sizeof(GeneralConf);
}

void Qor_Drune3A::loadConfIniFile() {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (!_confIni.empty()) return;
    std::vector<uint8_t> bytes;
    bool read = false;
    _confIniUnread = false;
    if (Qor_FileManagerInterface* files = getInterface<Qor_InterfaceType_FileManager>()) {
        read = files->readFile(ConfInitPath, bytes, false);
        const Qor_ErrorCode error = Qor_Object::getLastError();
        // A file that is there but could not be read must not be replaced by the defaults.
        _confIniUnread = !read && error != Qor_Error_FileDoesNotExist &&
                         error != Qor_Error_fatFS_FileNotFound &&
                         error != Qor_Error_fatFS_PathDoNotExist;
    }
    if (read) {
        // A short file keeps what it holds; the fields past its end come from the default.
        if (bytes.size() < ConfIniSize)
            bytes.insert(bytes.end(), DefaultConfIniBuf + bytes.size(),
                         DefaultConfIniBuf + ConfIniSize);
        _confIni = std::move(bytes);
        _confIniDirty = false;
    } else {
        _confIni.assign(DefaultConfIniBuf, DefaultConfIniBuf + ConfIniSize);
    }
    if (Qor_SettingItem* name = getSettingItemByUID(SUID_Name))
        name->setEnabled(getOwnerBusType() == Qor_BusType_OrbUsb || pFirmware() >= 0x0200);
}

void Qor_Drune3A::pEnable(uint32_t id, bool enabled) {
    if (Qor_SettingItem* item = getSettingItemByUID(id)) item->setEnabled(enabled);
}

void Qor_Drune3A::getSettingValue(uint32_t id, Qor_Variant& value) {
    if (id == 9 || id == 10 || id == 25 || id == 26 || id >= 28) loadConfIniFile();
    if (id > SUID_CloudSecurity) return;
    if (id == SUID_Name) {
        value = Qor_Variant(getName());
    } else if (isClockUid(id)) {
        if (pFirmware() < FirmwareNtpName)
            Qor_OrbRtc::getSettingValueNtpIp(_configuration, Qor_OrbRtc::Fields_Drune3A, id, value);
        else
            Qor_OrbRtc::getSettingValueNtp(_configuration, Qor_OrbRtc::Fields_Drune3A, id, value);
    } else if (isEthernetUid(id)) {
        Qor_OrbEthernetInterface::getSettingValue_DnsServer(
            _configuration, Qor_OrbEthernetInterface::Fields_Drune3A, id, value);
    } else if (isInternetUid(id)) {
        pGetInternet(id, value);
    } else if (id == SUID_CloudSecurity) {
        value = Qor_Variant(_configuration.cloudSecurity != 0);
    } else if (id >= 32) {
        pGetConfIni(id, value);
    }
}

bool Qor_Drune3A::setSettingValue(uint32_t id, const Qor_Variant& value) {
    if (id > SUID_CloudSecurity) return true;
    if (id == SUID_Name) {
        setName(value.toString());
    } else if (isClockUid(id)) {
        if (pFirmware() < FirmwareNtpName)
            Qor_OrbRtc::setSettingValueNtpIp(_configuration, Qor_OrbRtc::Fields_Drune3A, id, value);
        else
            Qor_OrbRtc::setSettingValueNtp(_configuration, Qor_OrbRtc::Fields_Drune3A, id, value);
    } else if (isEthernetUid(id)) {
        Qor_OrbEthernetInterface::setSettingValue_DnsServer(
            _configuration, Qor_OrbEthernetInterface::Fields_Drune3A, id, value);
    } else if (isInternetUid(id)) {
        pSetInternet(id, value);
    } else if (id == SUID_CloudSecurity) {
        _configuration.cloudSecurity = value.toBool() ? 1 : 0;
    } else if (id >= 32) {
        pSetConfIni(id, value);
        return true;
    } else {
        return true;
    }
    setConfigDirty();
    return true;
}

void Qor_Drune3A::pGetInternet(uint32_t id, Qor_Variant& value) {
    if (id == SUID_PublicTcpPort || id == SUID_PublicUdpPort) {
        auto* internet = dynamic_cast<Qor_InternetInterface*>(this);
        Qor_InternetInterface::UpnpInformations info;
        if (internet && internet->isUpnpIgdEnabled() && internet->getUpnpInformations(info)) {
            value = Qor_Variant(static_cast<unsigned short>(
                id == SUID_PublicTcpPort ? info.publicTcpPort : info.publicUdpPort));
            return;
        }
    }
    if (auto* internet = dynamic_cast<Qor_OrbInternetInterface*>(this))
        internet->getInternetSettingValue(_configuration, Qor_OrbInternetInterface::Fields_Drune3A,
                                          id, value);
    else
        value = Qor_Variant(0);
}

void Qor_Drune3A::pSetInternet(uint32_t id, const Qor_Variant& value) {
    if (id == SUID_RemotePort) {
        // The OrbNet discovery port is never the remote-access port: step off it.
        uint32_t port = value.toUint32();
        if (port == 2430) port = _configuration.remotePort < 2430 ? 2431 : 2429;
        _configuration.remotePort = static_cast<uint16_t>(port);
        return;
    }
    if (auto* internet = dynamic_cast<Qor_OrbInternetInterface*>(this))
        internet->setInternetSettingValue(_configuration, Qor_OrbInternetInterface::Fields_Drune3A,
                                          id, value);
}

bool Qor_Drune3A::reloadSettings() {
    {
        Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
        _confIni.clear();
    }
    loadConfIniFile();
    return Qor_OrbDevice::reloadSettings();
}

bool Qor_Drune3A::pWriteRecord() {
    switch (getRecordSizeForFirmware()) {
        case sizeof(Conf_1_11): {
            Conf_1_11 older;
            std::memcpy(&older, &_configuration, sizeof(older));
            return writeConfig(older);
        }
        case sizeof(Conf_2_0): {
            Conf_2_0 older;
            std::memcpy(&older, &_configuration, sizeof(older));
            return writeConfig(older);
        }
        default:
            return writeConfig(_configuration);
    }
}

bool Qor_Drune3A::pWriteDefaultRecord() {
    switch (getRecordSizeForFirmware()) {
        case sizeof(Conf_1_11):
            return writeDefaultConfigCompatibility<Conf_1_11>(DefaultConfiguration,
                                                              DefaultConfigKind);
        case sizeof(Conf_2_0):
            return writeDefaultConfigCompatibility<Conf_2_0>(DefaultConfiguration,
                                                             DefaultConfigKind);
        default:
            return writeDefaultConfig<Qor_Drune3A>();
    }
}

bool Qor_Drune3A::pWriteConfIni(const uint8_t* bytes, size_t length) {
    Qor_FileManagerInterface* files = getInterface<Qor_InterfaceType_FileManager>();
    if (!files) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "the device offers no file store");
        return false;
    }
    return files->writeFile(ConfInitPath, bytes, length);
}

bool Qor_Drune3A::storeSettings(bool withoutRestart) {
    if (pFirmware() < FirmwareStore) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    bool changed = false;
    if (!static_cast<const Qor_OrbDevice*>(this)->isConfigUpToDate(false)) {
        if (!pWriteRecord()) return false;
        _configUpToDate = true;
        changed = true;
        // The library logs in with the new password only once the device holds it.
        const size_t length = std::min<size_t>(_configuration.softwarePasswordLength,
                                               sizeof(_configuration.softwarePassword));
        setCredential(
            std::string(reinterpret_cast<const char*>(_configuration.softwarePassword), length));
    }
    if (_confIniDirty) {
        if (_confIniUnread) {
            QOR_SET_ERROR(Qor_Error_Qor_CommunicationError,
                          "the settings file could not be read: reload the settings first");
            return false;
        }
        if (!pWriteConfIni(_confIni.data(), _confIni.size())) return false;
        _confIniDirty = false;
        changed = true;
    }
    if (changed && !withoutRestart) return pRestartAfterStore();
    return true;
}

bool Qor_Drune3A::restoreDefaultSettings(bool withoutRestart) {
    if (pFirmware() < FirmwareStore) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (!checkAll(false, false)) return false;
    if (!pWriteDefaultRecord()) return false;
    if (!pWriteConfIni(DefaultConfIniBuf, ConfIniSize)) return false;
    _confIniUnread = false;
    if (withoutRestart) return true;
    if (!pRestartAfterStore()) return false;
    return reloadSettings();
}

bool Qor_Drune3A::reportStaticChecks(std::initializer_list<StaticCheck> checks, const char* file,
                                     uint32_t line) {
    for (const StaticCheck& check : checks) {
        if (!Qor_StaticTest::check(check.holds, check.text, file, line)) return false;
    }
    return true;
}
