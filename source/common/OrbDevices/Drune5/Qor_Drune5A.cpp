#include "OrbDevices/Drune5/Qor_Drune5A.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iomanip>
#include <string>

#include "OrbDevices/Qor_OrbDeviceTemplates.h"
#include "OrbDevices/Qor_OrbInternetInterface.h"
#include "OrbDevices/Qor_OrbOwnRecord.h"
#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"
#include "Qor_MutexLocker.h"
#include "Qor_NamedVariant.h"
#include "Qor_SettingItem.h"

#ifndef QOR_DEFAULT_NTP_SERVER
#define QOR_DEFAULT_NTP_SERVER ""
#endif

namespace {

using Record = Qor_Drune5A::Configuration;

static_assert(offsetof(Record, dmx) == 36 && offsetof(Record, reserved60) == 60 &&
                  offsetof(Record, timeZone) == 64 && offsetof(Record, latitude) == 72 &&
                  offsetof(Record, centerButton) == 89 && offsetof(Record, sceneLedLevel) == 94 &&
                  offsetof(Record, ledFlags) == 96 && offsetof(Record, wifiEnabled) == 98 &&
                  offsetof(Record, ntpEnabled) == 100 && offsetof(Record, ntpServer) == 101 &&
                  offsetof(Record, internetFlags) == 133 &&
                  offsetof(Record, softwarePasswordLength) == 135 &&
                  offsetof(Record, softwarePassword) == 137 &&
                  offsetof(Record, remotePassword) == 169 && offsetof(Record, devicePort) == 201 &&
                  offsetof(Record, publicUdpPort) == 205,
              "the record's fields sit where the device keeps them");

Record buildDefaults() {
    Record r{};
    r.header.serialNumber = Qor_OrbDevice::InvalidSerialNumber;
    std::memcpy(r.header.name, "Drune5A", 7);
    r.summerDstDay = 31;
    r.summerDstMonth = 3;
    r.winterDstDay = 27;
    r.winterDstMonth = 10;
    for (Qor_OrbDevice::DMXConf& conf : r.dmx) conf = {100, 18, 2, 1};
    r.timeZone = -300;
    r.latitude = 40.75;
    r.longitude = -73.95;
    r.colorDimmerZone = 2;
    r.sceneLedLevel = 52;
    r.ledFlags = 3;
    r.wifiEnabled = 1;
    r.ntpEnabled = 1;
    const char* ntp = QOR_DEFAULT_NTP_SERVER;
    std::memcpy(r.ntpServer, ntp, std::min(std::strlen(ntp), sizeof(r.ntpServer)));
    r.internetFlags = 1;
    r.lanUsage = 1;
    r.devicePort = 2430;
    r.publicTcpPort = 2431;
    r.publicUdpPort = 2431;
    r.reserved207 = 1;
    return r;
}

const wchar_t* const HandleNames[] = {L"reset color", L"play next scene", L"select next bank",
                                      L"select scene", L"disable button"};
const wchar_t* const ColorDimmerNames[] = {L"Same values for all scenes",
                                           L"Specific values for each scene",
                                           L"Reset to default values after selecting a new scene"};
const wchar_t* const ReSelectNames[] = {L"No change", L"Reset the Color", L"Reset the Dimmer",
                                        L"Reset the Color + Dimmer"};

template <size_t N>
Qor_Variant named(const wchar_t* const (&names)[N], int32_t value) {
    if (value < 0 || static_cast<size_t>(value) >= N) return Qor_Variant(Qor_NamedVariant());
    return Qor_Variant(Qor_NamedVariant(Qor_WString(names[value]), Qor_Variant(value)));
}

template <size_t N>
std::list<Qor_Variant> all(const wchar_t* const (&names)[N]) {
    std::list<Qor_Variant> values;
    for (size_t i = 0; i < N; ++i) values.push_back(named(names, static_cast<int32_t>(i)));
    return values;
}

bool isClockUid(uint32_t id) { return id >= 2 && id <= 8; }

}  // namespace

const Qor_Drune5A::Configuration Qor_Drune5A::DefaultConfiguration = buildDefaults();

Qor_Drune5A::Qor_Drune5A()
    : _nsa(static_cast<Qor_DmxComputedStandAloneInterface*>(this),
           static_cast<Qor_OrbSettingsInterface*>(this), static_cast<Qor_CsaForCsaDevices*>(this)) {
}

Qor_Drune5A::~Qor_Drune5A() = default;

Qor_Variant Qor_Drune5A::handleModeWithName(int32_t value) { return named(HandleNames, value); }
std::list<Qor_Variant> Qor_Drune5A::handleModeValues() { return all(HandleNames); }
Qor_Variant Qor_Drune5A::colorDimmerZoneWithName(int32_t value) {
    return named(ColorDimmerNames, value);
}
std::list<Qor_Variant> Qor_Drune5A::colorDimmerZoneValues() { return all(ColorDimmerNames); }
Qor_Variant Qor_Drune5A::reSelectSceneWithName(int32_t value) {
    return named(ReSelectNames, value);
}
std::list<Qor_Variant> Qor_Drune5A::reSelectSceneValues() { return all(ReSelectNames); }

const std::list<Qor_Variant>& Qor_Drune5A::sceneLedLightLevels() {
    static const std::list<Qor_Variant> levels = [] {
        std::list<Qor_Variant> list;
        for (uint32_t i = 0; i < LedLevelCount; ++i) list.emplace_back(std::to_string(i));
        return list;
    }();
    return levels;
}

uint32_t Qor_Drune5A::getWifiAdapterTypeFromSn(uint32_t serial) {
    if (serial >= 600001 && serial <= 601000) return 1;
    if (serial >= 601001 && serial <= 610000) return 2;
    return 0;
}

std::string Qor_Drune5A::getPeripheralName(uint32_t index) {
    if (index == 0) return "ESP82xx";
    if (index == 1) return "Capsens";
    QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
    return std::string();
}

bool Qor_Drune5A::loadExternalConfiguration(const std::vector<uint8_t>& record) {
    if (record.size() < ConfigurationSize) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "configuration record shorter than 208 bytes");
        return false;
    }
    Configuration copy;
    std::memcpy(&copy, record.data(), sizeof(copy));
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (!Qor_isOwnRecord(*this, copy.header)) return false;
    // The loaded record is the one the settings then show and a store writes.
    _configuration = copy;
    return Qor_OrbDevice::initMemberFromConfiguration(copy);
}

bool Qor_Drune5A::setDmxSettings(uint32_t index, const DMXConf& conf) {
    return Qor_OrbDmxDevice::setDmxSettings(_configuration, index, conf);
}

void Qor_Drune5A::declareSettings() {
    const auto add = [this](uint32_t id, const char* category, const char* name,
                            Qor_Variant::VariantType type) {
        addSettingItem(new Qor_SettingItem(id, this, category, name, std::string(), type));
    };
    const auto list = [this](uint32_t id, const char* category, const char* name,
                             Qor_Variant::VariantType type, const std::list<Qor_Variant>& values) {
        addSettingItem(new Qor_SettingItem(id, this, category, name, std::string(), type, values));
    };
    add(SUID_Name, "Miscellaneous", "Name", Qor_Variant::VT_Qor_String);
    addCsaSettings(this, this);
    list(SUID_CenterButton, "Center Button Settings", "Center Button Management",
         Qor_Variant::VT_Qor_NamedVariant, handleModeValues());
    list(SUID_ColorDimmer, "Parameters", "Color/Dimmer", Qor_Variant::VT_Qor_NamedVariant,
         colorDimmerZoneValues());
    add(SUID_ResetColor, "Re-Select Scene", "Reset Color", Qor_Variant::VT_BOOL);
    add(SUID_ResetDimmer, "Re-Select Scene", "Reset Dimmer", Qor_Variant::VT_BOOL);
    add(SUID_ResetSaturation, "Re-Select Scene", "Reset Saturation", Qor_Variant::VT_BOOL);
    list(SUID_SceneLedLevel, "LED indicators", "Scene LED Light Level", Qor_Variant::VT_Qor_String,
         sceneLedLightLevels());
    add(SUID_RgbLedLive, "LED indicators", "RGB LED Enable (Live Ch.1-3)", Qor_Variant::VT_BOOL);
    add(SUID_RgbLedStandAlone, "LED indicators", "RGB LED Enable (Standalone)",
        Qor_Variant::VT_BOOL);
    list(SUID_RgbW, "RGBW", "White", Qor_Variant::VT_Qor_NamedVariant,
         Qor_DmxComputedStandAloneInterface::RgbWModeValues());
    Qor_OrbRtc::addRtcSettings(this, this, true);
    if (isInterfaceSupported(Qor_InterfaceType_Internet))
        if (auto* internet = dynamic_cast<Qor_OrbInternetInterface*>(this))
            internet->addInternetSettings(false, false, false, true, true);
    if (auto* wifi = dynamic_cast<Qor_WifiEsp82xx*>(this)) wifi->addSettings(this, this);
}

void Qor_Drune5A::getSettingValue(uint32_t id, Qor_Variant& value) {
    const Configuration& c = _configuration;
    switch (id) {
        case SUID_Name:
            value = Qor_Variant(getName());
            return;
        case SUID_StartScene:
            value = startingSceneAfterPowerUpNames_fromShow(getStartScene());
            return;
        case SUID_RgbW:
            value = Qor_DmxComputedStandAloneInterface::rgbWModeWithName(c.rgbWMode);
            return;
        case SUID_CenterButton:
            value = handleModeWithName(c.centerButton);
            return;
        case SUID_ColorDimmer:
            value = colorDimmerZoneWithName(c.colorDimmerZone);
            return;
        case SUID_ResetColor:
            value = Qor_Variant(c.resetColor != 0);
            return;
        case SUID_ResetDimmer:
            value = Qor_Variant(c.resetDimmer != 0);
            return;
        case SUID_ResetSaturation:
            value = Qor_Variant(c.resetSaturation != 0);
            return;
        case SUID_SceneLedLevel: {
            const uint16_t level = c.sceneLedLevel;
            if (level >= LedLevelCount) {
                QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
                value = Qor_Variant(std::string());
            } else {
                value = Qor_Variant(std::to_string(level));
            }
            return;
        }
        case SUID_RgbLedLive:
            value = Qor_Variant((c.ledFlags & 1) != 0);
            return;
        case SUID_RgbLedStandAlone:
            value = Qor_Variant((c.ledFlags & 2) != 0);
            return;
        default:
            if (isClockUid(id))
                Qor_OrbRtc::getSettingValueNtp(_configuration, Qor_OrbRtc::Fields_Drune5A, id,
                                               value);
    }
}

bool Qor_Drune5A::setSettingValue(uint32_t id, const Qor_Variant& value) {
    Configuration& c = _configuration;
    switch (id) {
        case SUID_Name:
            setName(value.toString());
            break;
        case SUID_StartScene:
            setStartScene(static_cast<uint16_t>(value.toInt()));
            break;
        case SUID_RgbW:
            c.rgbWMode = static_cast<uint8_t>(value.toInt());
            break;
        case SUID_CenterButton:
            c.centerButton = static_cast<uint8_t>(value.toInt());
            break;
        case SUID_ColorDimmer:
            c.colorDimmerZone = static_cast<uint8_t>(value.toInt());
            break;
        case SUID_ResetColor:
            c.resetColor = value.toBool() ? 1 : 0;
            break;
        case SUID_ResetDimmer:
            c.resetDimmer = value.toBool() ? 1 : 0;
            break;
        case SUID_ResetSaturation:
            c.resetSaturation = value.toBool() ? 1 : 0;
            break;
        case SUID_SceneLedLevel: {
            // A level outside the list is refused and the stored level kept.
            const std::list<Qor_Variant>& levels = sceneLedLightLevels();
            const auto found =
                std::find(levels.begin(), levels.end(), Qor_Variant(value.toString()));
            if (found == levels.end()) {
                QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "scene LED level outside 0 to 255");
                return false;
            }
            c.sceneLedLevel = static_cast<uint16_t>(std::distance(levels.begin(), found));
            break;
        }
        case SUID_RgbLedLive:
        case SUID_RgbLedStandAlone: {
            const uint8_t bit = id == SUID_RgbLedLive ? 1 : 2;
            c.ledFlags =
                static_cast<uint8_t>(value.toBool() ? (c.ledFlags | bit) : (c.ledFlags & ~bit));
            break;
        }
        default:
            if (isClockUid(id))
                Qor_OrbRtc::setSettingValueNtp(_configuration, Qor_OrbRtc::Fields_Drune5A, id,
                                               value);
    }
    setConfigDirty();
    return true;
}

bool Qor_Drune5A::storeSettings(bool withoutRestart) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (static_cast<const Qor_OrbDevice*>(this)->isConfigUpToDate(false)) return true;
    if (getShowVersionIntoDevice() != ErasedShowVersion && !storeStartScene()) return false;
    if (!writeConfig(_configuration)) return false;
    _configUpToDate = true;
    // Only a record the device took changes the password the library logs in with.
    const size_t length = std::min<size_t>(_configuration.softwarePasswordLength,
                                           sizeof(_configuration.softwarePassword));
    setCredential(
        std::string(reinterpret_cast<const char*>(_configuration.softwarePassword), length));
    if (withoutRestart) return true;
    return pRestartAfterStore();
}

bool Qor_Drune5A::reloadSettings() {
    if (!reloadStartScene()) return false;
    return Qor_OrbDevice::reloadSettings();
}

bool Qor_Drune5A::restoreDefaultSettings(bool withoutRestart) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (!writeDefaultConfig<Qor_Drune5A>()) return false;
    if (withoutRestart) return true;
    if (!pRestartAfterStore()) return false;
    return reloadSettings();
}

bool Qor_Drune5A::checkFirmwareConstants(bool withMaximum) {
    const uint32_t testing = entry(Qor_FirmwareChannel(2))->version;
    const struct {
        const char* text;
        bool holds;
    } checks[] = {
        {"FirmwareVersionMax >= TestingFirmwareVersion", FirmwareVersionMax >= testing},
        {"TestingFirmwareVersion >= StableFirmwareVersion", testing >= StableFirmwareVersion},
        {"StableFirmwareVersion >= FirmwareVersionMin",
         StableFirmwareVersion >= FirmwareVersionMin}};
    std::ostream& info = Qor_StaticInfoStream("STATIC_TEST");
    bool ok = true;
    for (size_t i = withMaximum ? 0 : 1; i < 3; ++i) {
        const bool holds = checks[i].holds;
        info << (holds ? "STATIC_TEST " : "EXEC_TEST ") << std::left << std::setw(50)
             << checks[i].text << (holds ? " [succeeded]" : " [failed]") << std::endl;
        ok = ok && holds;
    }
    return ok;
}
