#include "OrbDevices/Parvo7/Qor_Parvo7Settings.h"

#include <cstddef>
#include <list>
#include <string>
#include <utility>

#include "Interfaces/Qor_FileManagerInterface.h"
#include "ObjectModel/Qor_INTERFACE.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/Qor_OrbEthernetInterface.h"
#include "OrbDevices/Qor_OrbRtc.h"

namespace {

bool isRecordUid(uint32_t id) { return (id >= 2 && id <= 8) || (id >= 11 && id <= 16) || id == 27; }
bool isConfIniUid(uint32_t id) {
    return id >= Qor_Parvo7Settings::SUID_StartScene && id <= Qor_Parvo7Settings::SUID_Dimmer;
}

}  // namespace

const char* const Qor_Parvo7Settings::CONF_INIT_PATH = "Show1\\conf.ini";
const uint8_t Qor_Parvo7Settings::DefaultConfIniBuf[ConfIniSize] = {1, 1, 1, 1, 0, 1, 0,
                                                                    0, 0, 0, 1, 0, 0};

Qor_Parvo7Settings::Qor_Parvo7Settings() : Qor_PendleSettings(this) {}

Qor_Parvo7Settings::~Qor_Parvo7Settings() = default;

void Qor_Parvo7Settings::loadConfIniFile() {
    if (!_confIni.empty()) return;
    std::vector<uint8_t> bytes;
    bool read = false;
    if (Qor_FileManagerInterface* files = getInterface<Qor_InterfaceType_FileManager>())
        read = files->readFile(CONF_INIT_PATH, bytes, true);
    takeConfIniFile(std::move(bytes), read);
}

void Qor_Parvo7Settings::takeConfIniFile(std::vector<uint8_t> bytes, bool read) {
    if (read && bytes.size() >= ConfIniSize) {
        _confIni = std::move(bytes);
        _confIniDirty = false;
    } else {
        _confIni.assign(DefaultConfIniBuf, DefaultConfIniBuf + ConfIniSize);
    }
    if (Qor_SettingItem* duration = getSettingItemByUID(SUID_ForceFadeDuration))
        duration->setEnabled(_confIni[6] != 0 || _confIni[7] != 0);
}

bool Qor_Parvo7Settings::reloadSettings() {
    _confIni.clear();
    loadConfIniFile();
    return Qor_OrbDevice::reloadSettings();
}

void Qor_Parvo7Settings::declareSettings() {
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
uint8_t* Qor_Parvo7Settings::pConfIniByte(uint32_t id) {
    static const int bytes[] = {0, -1, 12, 8, 3, -1, 5, 9, 10, -1, 1, -1, -1, 2};
    if (id < SUID_StartScene || id > SUID_Dimmer) return nullptr;
    const int byte = bytes[id - SUID_StartScene];
    return byte < 0 ? nullptr : &_confIni[static_cast<size_t>(byte)];
}

void Qor_Parvo7Settings::getSettingValue(uint32_t id, Qor_Variant& value) {
    if (id == SUID_Name) {
        value = Qor_Variant(getName());
        return;
    }
    if (isRecordUid(id)) {
        pGetRecordSetting(id, value);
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

bool Qor_Parvo7Settings::setSettingValue(uint32_t id, const Qor_Variant& value) {
    if (id == SUID_Name) {
        setName(value.toString());
    } else if (isRecordUid(id)) {
        pSetRecordSetting(id, value);
    } else if (isConfIniUid(id)) {
        // More seconds would wrap the 16-bit field into a short fade.
        const int seconds = id == SUID_ForceFadeDuration ? value.toInt() : 1;
        if (seconds < 1 || seconds > MaxForcedFadeSeconds) {
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "forced fade time out of range");
            return false;
        }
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
                if (!setDefaultIr(choice == IrTriggering_DefaultConfiguration)) return false;
                c[4] = 1;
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
            const uint32_t units = static_cast<uint32_t>(seconds) * 25u;
            c[6] = static_cast<uint8_t>(units);
            c[7] = static_cast<uint8_t>(units >> 8);
        }
        _confIniDirty = true;
    }
    // Whatever the id: the next store writes the record again.
    setConfigDirty();
    return true;
}

bool Qor_Parvo7Settings::pStoreConfIni(bool& changed) {
    if (_confIniDirty) {
        Qor_FileManagerInterface* files = getInterface<Qor_InterfaceType_FileManager>();
        if (!files || !files->writeFile(CONF_INIT_PATH, _confIni)) return false;
        changed = true;
        _confIniDirty = false;
    }
    return writeIR(changed);
}

bool Qor_Parvo7Settings::pRestoreConfIni() {
    Qor_FileManagerInterface* files = getInterface<Qor_InterfaceType_FileManager>();
    if (!files || !files->writeFile(CONF_INIT_PATH, DefaultConfIniBuf, ConfIniSize)) return false;
    // The buffer follows the device, so a later store does not bring the old file back.
    takeConfIniFile(std::vector<uint8_t>(DefaultConfIniBuf, DefaultConfIniBuf + ConfIniSize), true);
    bool written = false;
    return writeIR(written);
}
