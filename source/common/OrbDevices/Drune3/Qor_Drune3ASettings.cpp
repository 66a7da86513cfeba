// The Drune3A's setting catalogue: the named-value lists and the items, in the device's order.
#include <list>

#include "ObjectModel/Qor_NamedVariant.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/Drune3/Qor_Drune3A.h"
#include "OrbDevices/Qor_OrbEthernetInterface.h"
#include "OrbDevices/Qor_OrbInternetInterface.h"

namespace {

// The value is the number that goes into the conf.ini byte; the name is what is shown for it.
struct Entry {
    const wchar_t* name;
    int value;
};

// Clears the list first, so that building the lists again does not double the entries.
void fill(std::vector<Qor_Variant>& list, std::initializer_list<Entry> entries) {
    list.clear();
    for (const Entry& e : entries)
        list.emplace_back(Qor_NamedVariant(Qor_WString(e.name), Qor_Variant(e.value)));
}

}  // namespace

// The first entry of a list doubles as the fallback for an unknown byte in pGetConfIni, so
// reordering changes what such a byte shows.
void Qor_Drune3A::pBuildLists() {
    fill(_fadeModes,
         {{L"Never", 0}, {L"From_show", 1}, {L"Force", 2}, {L"Force_max", 3}, {L"Force_min", 4}});
    fill(_buttonFunctions, {{L"NoFunc", 0},
                            {L"DimmerFunc", 1},
                            {L"ColorFunc", 2},
                            {L"SpeedFunc", 3},
                            {L"SceneFunc", 4}});
    fill(_sceneTriggers, {{L"TimeDelay", 0}, {L"SceneButton", 1}, {L"Auto", 2}});
    fill(_settingManagements, {{L"NeverSave", 0}, {L"SaveAlways", 1}, {L"AutoReset", 2}});
    // Position and value must stay equal to the FirstStart enum, because pGetConfIni and
    // writeSettingsForNsaShow pick entries by index and pSetConfIni switches on the value.
    fill(_firstStarts, {{L"Scene OFF", 0}, {L"Scene Recover", 1}, {L"Scene StartupEnable", 2}});
    // The values skip 6, so position and value part from there on: Chinese is at index 6 but has
    // value 7. Look languages up by value, never by index.
    fill(_languages, {{L"English", 0},
                      {L"Spanish", 1},
                      {L"French", 2},
                      {L"German", 3},
                      {L"Portuguese", 4},
                      {L"Italian", 5},
                      {L"Chinese", 7},
                      {L"Japanese", 8},
                      {L"Russian", 9},
                      {L"Korean", 10}});
    // writeSettingsForNsaShow takes index 0 for LTP and index 1 for the zone order mode, so these
    // two must keep their places.
    fill(_mergeModes, {{L"LTP", 0}, {L"Alphabetic", 1}});
}

// The firmware version must be known before this runs, since it decides here which items exist.
// The lists come first because the items copy their entries from them.
void Qor_Drune3A::declareSettings() {
    pBuildLists();
    const auto flag = [this](uint32_t id, const char* category, const char* name) {
        addSettingItem(
            new Qor_SettingItem(id, this, category, name, std::string(), Qor_Variant::VT_BOOL));
    };
    // The bounds are given to the item alone; pSetConfIni writes whatever integer it receives
    // without checking it against them.
    const auto number = [this](uint32_t id, const char* category, const char* name, int low,
                               int high) {
        addSettingItem(new Qor_SettingItem(id, this, category, name, std::string(),
                                           Qor_Variant::VT_INTEGER, Qor_Variant(low),
                                           Qor_Variant(high)));
    };
    // The entries are copied into the item's own list, so refilling a member list later does not
    // change an item that was already created.
    const auto named = [this](uint32_t id, const char* category, const char* name,
                              const std::vector<Qor_Variant>& values) {
        addSettingItem(new Qor_SettingItem(id, this, category, name, std::string(),
                                           Qor_Variant::VT_Qor_NamedVariant,
                                           std::list<Qor_Variant>(values.begin(), values.end())));
    };
    flag(32, "Mode", "M Off enable");
    flag(50, "Mode", "M Dimm. enable");
    flag(52, "Mode", "M Color enable");
    flag(51, "Mode", "M Speed enable");
    flag(53, "Mode", "M Scene enable");
    flag(70, "Mode", "M Auto mode");
    number(67, "Mode", "M Auto time", 120, 300);
    named(66, "Mode", "M Default", _buttonFunctions);
    flag(81, "Mode", "M Dimmer 100%");
    // The gate affects the catalogue only. The table in the conf.ini code knows id 45 for every
    // firmware, so its byte is kept in the buffer even when no item shows it.
    if (pFirmware() >= 0x0102) flag(45, "Mode", "M Lock control");
    flag(54, "Arrows", "A Dimmer enable");
    flag(56, "Arrows", "A Color enable");
    flag(55, "Arrows", "A Speed enable");
    flag(58, "Arrows", "A Scene enable");
    named(65, "Arrows", "A Default", _buttonFunctions);
    flag(59, "Pallet", "P Dimmer enable");
    flag(61, "Pallet", "P Color enable");
    flag(60, "Pallet", "P Speed enable");
    flag(62, "Pallet", "P Scene enable");
    named(64, "Pallet", "P Default", _buttonFunctions);
    flag(49, "Scene", "S 0(OFF) enable");
    flag(33, "Scene", "S Pause enable");
    flag(34, "Scene", "S Stop enable");
    named(36, "Scene", "S Fade config", _fadeModes);
    number(44, "Scene", "S Fade time", 0, 128);
    named(94, "Scene", "S Setting management", _settingManagements);
    named(79, "Scene", "S Trigger", _sceneTriggers);
    named(SUID_FirstStartMode, "FirstStart", "F First start mode", _firstStarts);
    // The upper bound equals MaxStartScene, the limit that checkSettingsForNsaShow applies to a
    // show. Zero is allowed, and with byte 32 clear it makes the first start mode read as Off.
    number(SUID_StartSceneNumber, "FirstStart", "F Scene Nr.", 0, 500);
    flag(69, "FirstStart", "F Display time");
    flag(SUID_SimulateLastTrigger, "FirstStart", "F Simulate the last date/time trigger");
    flag(37, "Trigger", "T Time enable");
    flag(SUID_PortsEnable, "Trigger", "T Ports enable");
    // Below 0x0201 neither item exists, yet pSetConfIni still calls pEnable for both ids when the
    // ports setting changes.
    if (pFirmware() >= 0x0201) {
        flag(SUID_PortsBinary, "Trigger", "T Ports binary mode");
        flag(SUID_PortsReplay, "Trigger", "T Ports replay");
    }
    flag(41, "Trigger", "T RS232 enable");
    flag(42, "Trigger", "T UDP enable");
    flag(92, "Trigger", "T Blackout port");
    flag(43, "Trigger", "T Ir enable");
    flag(71, "Graphics", "G Image enable");
    flag(72, "Graphics", "G Image full");
    number(73, "Graphics", "G Image time", 0, 10);
    flag(74, "Graphics", "G Sleep enable");
    number(75, "Graphics", "G Sleep time", 30, 99);
    number(76, "Graphics", "G Bright normal", 10, 100);
    number(77, "Graphics", "G Bright sleep", 10, 100);
    number(80, "Graphics", "G Bright LED", 10, 100);
    named(SUID_MergeMode, "DMX Output", "X alphab/LTP mode", _mergeModes);
    flag(84, "Sensitive", "S USB init");
    number(86, "Sensitive", "S Auto time", 60, 300);
    flag(87, "Sensitive", "S High sense");
    named(SUID_Language, "Language", "L Language", _languages);
    // The name has no entry in the conf.ini table: it belongs to the configuration record, not to
    // the file.
    addSettingItem(new Qor_SettingItem(SUID_Name, this, "About", "A Device name", std::string(),
                                       Qor_Variant::VT_Qor_String));
    Qor_OrbRtc::addRtcSettings(this, this, pFirmware() >= 0x0104);
    // This class does not itself inherit the Ethernet interface, so the cast finds it only if the
    // concrete transport does. The transport must be fully constructed by then: during a base
    // constructor the cast would not see it.
    if (auto* ethernet = dynamic_cast<Qor_OrbEthernetInterface*>(this))
        ethernet->addEthernetSettings(true);
    // Added whether or not the cast succeeded, because its value is a conf.ini byte and does not
    // depend on the interface.
    flag(89, "Ethernet", "Sync Black-Out");
    if (pFirmware() >= 0x0200)
        if (auto* internet = dynamic_cast<Qor_OrbInternetInterface*>(this)) {
            internet->addInternetSettings(true, true, true, true, true);
            // Needs three things at once: firmware from 0x0200, the internet interface, and
            // firmware from 0x0222. A device with the newer firmware but without the interface
            // gets no such item.
            if (pFirmware() >= 0x0222)
                flag(SUID_CloudSecurity, "Internet & Remote", "Security for Cloud Access");
            if (internet->isUpnpIgdSupported()) internet->addUpnpSettings();
        }
    // Fetches the file once the catalogue is complete, so the first reads of the items find the
    // buffer filled. Getter and setter call the loader too and do not rely on this line.
    loadConfIniFile();
}
