#include "OrbDevices/Parvo7/Qor_Parvo7B.h"

#include <cstddef>
#include <cstring>
#include <list>
#include <utility>

#include "OrbDevices/Qor_OrbDeviceTemplates.h"
#include "OrbDevices/Qor_OrbEthernetInterface.h"
#include "Qor_FileManagerInterface.h"
#include "Qor_INTERFACE.h"
#include "Qor_MutexLocker.h"
#include "Qor_OrbRtc.h"
#include "Qor_SettingItem.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"

namespace {

using Record = Qor_Parvo7B::Configuration;

static_assert(offsetof(Record, configurationWord) == 32 && offsetof(Record, transportValue) == 36 &&
                  offsetof(Record, summerDstDay) == 40 && offsetof(Record, timeZone) == 48 &&
                  offsetof(Record, latitude) == 56 && offsetof(Record, longitude) == 64 &&
                  offsetof(Record, dmx) == 72 && offsetof(Record, ethernetEnabled) == 96 &&
                  offsetof(Record, address) == 98 && offsetof(Record, mask) == 102 &&
                  offsetof(Record, gateway) == 106,
              "the record's fields sit where the device keeps them");

Record buildDefaults() {
    Record r{};
    r.header.serialNumber = Qor_OrbDevice::InvalidSerialNumber;
    std::memcpy(r.header.name, "Parvo_7B", 8);
    r.summerDstDay = 25;
    r.summerDstMonth = 3;
    r.winterDstDay = 30;
    r.winterDstMonth = 10;
    r.timeZone = -300;
    r.latitude = 40.75;
    r.longitude = -73.95;
    for (Qor_OrbDevice::DMXConf& conf : r.dmx) conf = {1, 4224, 384, 0};
    r.ethernetEnabled = 1;
    r.dhcp = 1;
    const uint8_t address[4] = {192, 168, 1, 20}, mask[4] = {255, 255, 255, 0},
                  gateway[4] = {192, 168, 1, 1};
    std::memcpy(r.address, address, 4);
    std::memcpy(r.mask, mask, 4);
    std::memcpy(r.gateway, gateway, 4);
    return r;
}

bool isClockUid(uint32_t id) { return id >= 2 && id <= 8; }
bool isEthernetUid(uint32_t id) { return (id >= 11 && id <= 16) || id == 27; }
bool isConfIniUid(uint32_t id) {
    return id >= Qor_Parvo7B::SUID_StartScene && id <= Qor_Parvo7B::SUID_Dimmer;
}

}  // namespace

const char* const Qor_Parvo7B::CONF_INIT_PATH = "Show1\\conf.ini";
const uint8_t Qor_Parvo7B::DefaultConfIniBuf[ConfIniSize] = {1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0};
const Qor_Parvo7B::Configuration Qor_Parvo7B::DefaultConfiguration = buildDefaults();

Qor_Parvo7B::Qor_Parvo7B()
    : Qor_PendleSettings(this), _nsa(static_cast<Qor_DmxSampledStandAloneInterface*>(this)) {}

Qor_Parvo7B::~Qor_Parvo7B() = default;

// The other instance's record arrives checked (size, serial, product) and without its
// password (Qor_OrbDevice::pCheckExternalConfiguration).
bool Qor_Parvo7B::loadExternalConfiguration(const std::vector<uint8_t>& record) {
    if (record.size() < ConfigurationSize) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "configuration record shorter than 112 bytes");
        return false;
    }
    Configuration copy;
    std::memcpy(&copy, record.data(), sizeof(copy));
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    return initMemberFromConfiguration(copy);
}

bool Qor_Parvo7B::setDmxSettings(uint32_t index, const DMXConf& conf) {
    return Qor_OrbDmxDevice::setDmxSettings(_configuration, index, conf, DmxConfOffsetParvo7);
}

void Qor_Parvo7B::loadConfIniFile() {
    if (!_confIni.empty()) return;
    std::vector<uint8_t> bytes;
    bool read = false;
    if (Qor_FileManagerInterface* files = getInterface<Qor_InterfaceType_FileManager>())
        read = files->readFile(CONF_INIT_PATH, bytes, true);
    takeConfIniFile(std::move(bytes), read);
}

void Qor_Parvo7B::takeConfIniFile(std::vector<uint8_t> bytes, bool read) {
    if (read && bytes.size() >= ConfIniSize) {
        _confIni = std::move(bytes);
        _confIniDirty = false;
    } else {
        _confIni.assign(DefaultConfIniBuf, DefaultConfIniBuf + ConfIniSize);
    }
    if (Qor_SettingItem* duration = getSettingItemByUID(SUID_ForceFadeDuration))
        duration->setEnabled(_confIni[6] != 0 || _confIni[7] != 0);
}

bool Qor_Parvo7B::reloadSettings() {
    _confIni.clear();
    loadConfIniFile();
    return Qor_OrbDevice::reloadSettings();
}

void Qor_Parvo7B::declareSettings() {
    if (dynamic_cast<Qor_OrbRtc*>(this)) Qor_OrbRtc::addRtcSettings(this, this, false);
    if (auto* ethernet = dynamic_cast<Qor_OrbEthernetInterface*>(this))
        ethernet->addEthernetSettings(false);
    const auto add = [this](uint32_t id, const char* category, const char* name,
                            Qor_Variant::VariantType type) {
        addSettingItem(new Qor_SettingItem(id, this, category, name, std::string(), type));
    };
    const auto named = [](const std::vector<Qor_Variant>& values) {
        return std::list<Qor_Variant>(values.begin(), values.end());
    };
    add(SUID_Name, "Miscellaneous", "Name", Qor_Variant::VT_Qor_String);
    add(SUID_StartScene, "Starting Parameters", "Scene", Qor_Variant::VT_BOOL);
    addSettingItem(new Qor_SettingItem(SUID_StartSceneNumber, this, "Starting Parameters",
                                       "Scene Number", std::string(), Qor_Variant::VT_INTEGER,
                                       Qor_Variant(1), Qor_Variant(40)));
    add(SUID_LastScene, "Starting Parameters", "Last Scene", Qor_Variant::VT_BOOL);
    add(SUID_SimulateLastTrigger, "Starting Parameters", "Simulate the last date/time trigger",
        Qor_Variant::VT_BOOL);
    add(SUID_TimeCalendar, "Triggering", "Time/Calendar", Qor_Variant::VT_BOOL);
    addSettingItem(new Qor_SettingItem(SUID_Ir, this, "Triggering", "IR", std::string(),
                                       Qor_Variant::VT_Qor_NamedVariant,
                                       named(Qor_PendleSettings::IrTriggeringValues())));
    add(SUID_Ports, "Triggering", "Ports", Qor_Variant::VT_BOOL);
    add(SUID_PortsReplay, "Triggering", "Ports Replay", Qor_Variant::VT_BOOL);
    add(SUID_PortsBinary, "Triggering", "Ports Binary", Qor_Variant::VT_BOOL);
    addSettingItem(new Qor_SettingItem(SUID_PagesPriority, this, "Pages Priority", "Pages Priority",
                                       std::string(), Qor_Variant::VT_Qor_NamedVariant,
                                       named(Qor_PendleSettings::pagesPriorityValues())));
    add(SUID_SceneFade, "Function Enable", "Scene Fade", Qor_Variant::VT_BOOL);
    add(SUID_ForceFade, "Function Enable", "Force Scene fade Time", Qor_Variant::VT_BOOL);
    addSettingItem(new Qor_SettingItem(
        SUID_ForceFadeDuration, this, "Function Enable", "Force Scene fade Time duration", " sec",
        Qor_Variant::VT_INTEGER, Qor_Variant(1), Qor_Variant(MaxForcedFadeSeconds)));
    add(SUID_Dimmer, "Function Enable", "Dimmer", Qor_Variant::VT_BOOL);
}

// The settings-file byte a plain flag id maps onto; null for the other ids.
uint8_t* Qor_Parvo7B::pConfIniByte(uint32_t id) {
    static const int bytes[] = {0, -1, 12, 8, 3, -1, 5, 9, 10, -1, 1, -1, -1, 2};
    if (id < SUID_StartScene || id > SUID_Dimmer) return nullptr;
    const int byte = bytes[id - SUID_StartScene];
    return byte < 0 ? nullptr : &_confIni[static_cast<size_t>(byte)];
}

void Qor_Parvo7B::getSettingValue(uint32_t id, Qor_Variant& value) {
    if (id == SUID_Name) {
        value = Qor_Variant(getName());
        return;
    }
    if (isClockUid(id)) {
        Qor_OrbRtc::getSettingValue(_configuration, Qor_OrbRtc::Fields_Parvo7B, id, value);
        return;
    }
    if (isEthernetUid(id)) {
        Qor_OrbEthernetInterface::getSettingValue(
            _configuration, Qor_OrbEthernetInterface::Fields_Parvo7B, id, value);
        return;
    }
    if (!isConfIniUid(id)) return;
    loadConfIniFile();
    const std::vector<uint8_t>& c = _confIni;
    if (const uint8_t* byte = pConfIniByte(id)) {
        value = Qor_Variant(*byte != 0);
    } else if (id == SUID_StartSceneNumber) {
        value = Qor_Variant(static_cast<unsigned char>(c[0]));
    } else if (id == SUID_Ir) {
        const int32_t choice = c[4] == 0       ? IrTriggering_Disabled
                               : isDefaultIr() ? IrTriggering_DefaultConfiguration
                                               : IrTriggering_CustomConfiguration;
        value = Qor_PendleSettings::irTriggeringWithName(choice);
    } else if (id == SUID_PagesPriority) {
        value = Qor_PendleSettings::pagesPriorityWithName(c[11]);
    } else if (id == SUID_ForceFade) {
        value = Qor_Variant(c[6] != 0 || c[7] != 0);
    } else if (id == SUID_ForceFadeDuration) {
        value = Qor_Variant(static_cast<int>((c[7] * 256 + c[6]) / 25));
    }
}

bool Qor_Parvo7B::setSettingValue(uint32_t id, const Qor_Variant& value) {
    if (id == SUID_Name) {
        setName(value.toString());
    } else if (isClockUid(id)) {
        Qor_OrbRtc::setSettingValue(_configuration, Qor_OrbRtc::Fields_Parvo7B, id, value);
    } else if (isEthernetUid(id)) {
        Qor_OrbEthernetInterface::setSettingValue(
            _configuration, Qor_OrbEthernetInterface::Fields_Parvo7B, id, value);
    } else if (isConfIniUid(id)) {
        loadConfIniFile();
        std::vector<uint8_t>& c = _confIni;
        if (uint8_t* byte = pConfIniByte(id)) {
            *byte = value.toBool() ? 1 : 0;
        } else if (id == SUID_StartSceneNumber || id == SUID_PagesPriority) {
            c[id == SUID_StartSceneNumber ? 0 : 11] = static_cast<uint8_t>(value.toInt());
        } else if (id == SUID_Ir) {
            const int choice = value.toInt();
            if (choice == IrTriggering_Disabled) c[4] = 0;
            if (choice == IrTriggering_DefaultConfiguration ||
                choice == IrTriggering_CustomConfiguration) {
                c[4] = 1;
                setDefaultIr(choice == IrTriggering_DefaultConfiguration);
            }
        } else if (id == SUID_ForceFade) {
            const bool on = value.toBool();
            Qor_SettingItem* duration = getSettingItemByUID(SUID_ForceFadeDuration);
            if (!on) {
                c[6] = c[7] = 0;
            } else if (duration) {
                duration->setValue(Qor_Variant(1));
            } else {
                c[6] = 25;
                c[7] = 0;
            }
            if (duration) duration->setEnabled(on);
        } else if (id == SUID_ForceFadeDuration) {
            const uint32_t units = static_cast<uint32_t>(value.toInt()) * 25u;
            c[6] = static_cast<uint8_t>(units);
            c[7] = static_cast<uint8_t>(units >> 8);
        }
        _confIniDirty = true;
    }
    // Whatever the id: the next store writes the record again.
    setConfigDirty();
    return true;
}

bool Qor_Parvo7B::checkSettingsForNsaShow(const Qor_NsaShow& show) const {
    if (getOwnerBusType() != Qor_BusType_OrbUsb) return true;
    const ZonesMergeMode mode = show.getZonesMergeMode();
    if (mode == ZonesMerge_Ltp || mode == ZonesMerge_ZoneOrder) return true;
    QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "Zones merge mode not supported in SSA Devices");
    return false;
}

bool Qor_Parvo7B::writeSettingsForNsaShow(const Qor_NsaShow& show) {
    if (getOwnerBusType() != Qor_BusType_OrbUsb) return true;
    if (!checkSettingsForNsaShow(show)) return false;
    bool changed = false;
    // Set when it differs, which counts as a change.
    const auto update = [&changed](Qor_SettingItem* item, const Qor_Variant& value) {
        if (!item || item->getValue() == value) return;
        item->setValue(value);
        changed = true;
    };
    const auto force = [](Qor_SettingItem* item, const Qor_Variant& value) {
        if (item) item->setValue(value);
    };
    const int32_t priority =
        show.getZonesMergeMode() == ZonesMerge_Ltp ? PagesPriority_Ltp : PagesPriority_Alphabetic;
    update(getSettingItemByUID(SUID_PagesPriority),
           Qor_PendleSettings::pagesPriorityWithName(priority));
    Qor_SettingItem* scene = getSettingItemByUID(SUID_StartScene);
    Qor_SettingItem* last = getSettingItemByUID(SUID_LastScene);
    Qor_SettingItem* number = getSettingItemByUID(SUID_StartSceneNumber);
    const Qor_NsaZone* zone = show.getZone(0);
    const uint16_t start = zone ? static_cast<uint16_t>(zone->getStartScene())
                                : static_cast<uint16_t>(SceneIndex_NotSet);
    if (start < SceneIndex_NotSet) {
        update(scene, Qor_Variant(true));
        force(last, Qor_Variant(false));
        update(number, Qor_Variant(static_cast<unsigned int>(start)));
    } else if (start == SceneIndex_Reserved) {
        update(last, Qor_Variant(true));
        force(scene, Qor_Variant(false));
    } else if (start == SceneIndex_NotSet || start == SceneIndex_Blackout) {
        force(last, Qor_Variant(false));
        force(scene, Qor_Variant(false));
        force(number, Qor_Variant(0));
        changed = true;
    } else {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow,
                      "SceneCurrent , is an invalid value for stat scene of Zone 0");
    }
    update(getSettingItemByUID(SUID_SimulateLastTrigger),
           Qor_Variant(show.getSimulateMissingTimeTrigger()));
    return changed ? storeSettings(false) : true;
}
