/*
 * Translates between setting items and the raw bytes of a 9-byte panel block that the caller owns.
 * The declare methods register the items with their ids and value lists; getSettingValue and
 * setSettingValue then switch on the same ids to read or change bytes in place. No state is kept
 * here apart from the constant name tables and one cached list of level strings. List position and
 * stored value are the same number throughout, so the order of the tables is part of the stored
 * format.
 */
#include "OrbDevices/OrbUsb/Drune4/Qor_Drune4PanelSettings.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "Interfaces/Qor_OrbSettingsInterface.h"
#include "ObjectModel/Qor_NamedVariant.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "StandAlone/Interfaces/Qor_DmxComputedStandAloneInterface.h"

namespace {

// Offsets in the block.
enum : size_t {
    CenterButton,
    ColorDimmer,
    ResetColor,
    ResetDimmer,
    ResetSaturation,
    // The level fills bytes 5 and 6, which is why Flags is set to 7 by hand; RgbW follows at 8,
    // the last byte of the block. With the block at record offset 87 these are bytes 92, 94 and 95
    // of the record.
    Level,
    Flags = 7,
    RgbW
};

// The index is the value stored in the block, so 3 means "select scene". Inserting or reordering
// names would change the meaning of records already stored; new ones belong at the end.
const wchar_t* const HandleNames[] = {L"reset color", L"play next scene", L"select next bank",
                                      L"select scene", L"disable button"};
const wchar_t* const ColorDimmerNames[] = {L"Same values for all scenes",
                                           L"Specific values for each scene",
                                           L"Reset to default values after selecting a new scene"};
// The indexes also work as two bits, 1 for the colour and 2 for the dimmer, so 3 names both.
const wchar_t* const ReSelectNames[] = {L"No change", L"Reset the Color", L"Reset the Dimmer",
                                        L"Reset the Color + Dimmer"};

template <size_t N>
Qor_Variant named(const wchar_t* const (&names)[N], int32_t value) {
    // A stored byte can hold a number with no name, for example 5 in the five-entry handle list.
    // It gives an empty named variant instead of reading past the table. The sign is tested first
    // because the cast would turn a negative value into a huge index.
    if (value < 0 || static_cast<size_t>(value) >= N) return Qor_Variant(Qor_NamedVariant());
    return Qor_Variant(Qor_NamedVariant(Qor_WString(names[value]), Qor_Variant(value)));
}

template <size_t N>
std::list<Qor_Variant> all(const wchar_t* const (&names)[N]) {
    std::list<Qor_Variant> values;
    // Going through named() gives each list entry the same name and number that a read of that
    // value returns.
    for (size_t i = 0; i < N; ++i) values.push_back(named(names, static_cast<int32_t>(i)));
    return values;
}

void add(Qor_OrbSettingsInterface& settings, Qor_SettingItemChanger* changer, uint32_t id,
         const char* category, const char* name, Qor_Variant::VariantType type,
         const std::list<Qor_Variant>& values = {}) {
    settings.addSettingItem(
        values.empty()
            ? new Qor_SettingItem(id, changer, category, name, std::string(), type)
            : new Qor_SettingItem(id, changer, category, name, std::string(), type, values));
}

}  // namespace

Qor_Variant Qor_Drune4PanelSettings::handleModeWithName(int32_t value) {
    return named(HandleNames, value);
}
std::list<Qor_Variant> Qor_Drune4PanelSettings::handleModeValues() { return all(HandleNames); }
Qor_Variant Qor_Drune4PanelSettings::colorDimmerZoneWithName(int32_t value) {
    return named(ColorDimmerNames, value);
}
std::list<Qor_Variant> Qor_Drune4PanelSettings::colorDimmerZoneValues() {
    return all(ColorDimmerNames);
}
Qor_Variant Qor_Drune4PanelSettings::reSelectSceneWithName(int32_t value) {
    return named(ReSelectNames, value);
}
std::list<Qor_Variant> Qor_Drune4PanelSettings::reSelectSceneValues() { return all(ReSelectNames); }

const std::list<Qor_Variant>& Qor_Drune4PanelSettings::sceneLedLightLevel() {
    // Built on the first call and shared afterwards. Returning a reference to this one list lets
    // setSettingValue search it and measure the distance with iterators of the same container.
    static const std::list<Qor_Variant> levels = [] {
        std::list<Qor_Variant> list;
        for (uint32_t i = 0; i < LedLevelCount; ++i) list.emplace_back(std::to_string(i));
        return list;
    }();
    return levels;
}

void Qor_Drune4PanelSettings::declareButtonItems(Qor_OrbSettingsInterface& settings,
                                                 Qor_SettingItemChanger* changer) {
    // Inside this function the constant hides the function template named() above.
    const auto named = Qor_Variant::VT_Qor_NamedVariant;
    add(settings, changer, SUID_CenterButton, "Center Button Settings", "Center Button Management",
        named, handleModeValues());
    add(settings, changer, SUID_ColorDimmer, "Parameters", "Color/Dimmer", named,
        colorDimmerZoneValues());
    add(settings, changer, SUID_ResetColor, "Re-Select Scene", "Reset Color", Qor_Variant::VT_BOOL);
    add(settings, changer, SUID_ResetDimmer, "Re-Select Scene", "Reset Dimmer",
        Qor_Variant::VT_BOOL);
    add(settings, changer, SUID_ResetSaturation, "Re-Select Scene", "Reset Saturation",
        Qor_Variant::VT_BOOL);
}

void Qor_Drune4PanelSettings::declareLedItems(Qor_OrbSettingsInterface& settings,
                                              Qor_SettingItemChanger* changer) {
    add(settings, changer, SUID_SceneLedLevel, "LED indicators", "Scene LED Light Level",
        Qor_Variant::VT_Qor_String, sceneLedLightLevel());
    add(settings, changer, SUID_RgbLedLive, "LED indicators", "RGB LED Enable (Live Ch.1-3)",
        Qor_Variant::VT_BOOL);
    add(settings, changer, SUID_RgbLedStandAlone, "LED indicators", "RGB LED Enable (Standalone)",
        Qor_Variant::VT_BOOL);
}

void Qor_Drune4PanelSettings::declareWhiteItem(Qor_OrbSettingsInterface& settings,
                                               Qor_SettingItemChanger* changer) {
    add(settings, changer, SUID_RgbW, "RGBW", "White", Qor_Variant::VT_Qor_NamedVariant,
        Qor_DmxComputedStandAloneInterface::RgbWModeValues());
}

bool Qor_Drune4PanelSettings::getSettingValue(const uint8_t* block, uint32_t id,
                                              Qor_Variant& value) {
    switch (id) {
        case SUID_RgbW:
            value = Qor_DmxComputedStandAloneInterface::rgbWModeWithName(block[RgbW]);
            return true;
        case SUID_CenterButton:
            value = handleModeWithName(block[CenterButton]);
            return true;
        case SUID_ColorDimmer:
            value = colorDimmerZoneWithName(block[ColorDimmer]);
            return true;
        case SUID_ResetColor:
        case SUID_ResetDimmer:
        case SUID_ResetSaturation:
            // The ids 34 to 36 and the bytes 2 to 4 run in the same order, so one expression
            // serves three settings: SUID_ResetDimmer gives 2 + (35 - 34) = byte 3. Both enums
            // must keep these entries consecutive. A nonzero byte reads as true.
            value = Qor_Variant(block[ResetColor + (id - SUID_ResetColor)] != 0);
            return true;
        case SUID_SceneLedLevel: {
            // Low byte first: 0x33 and 0x00 give 51.
            const uint16_t level = static_cast<uint16_t>(block[Level] | block[Level + 1] << 8);
            // True as soon as the high byte is nonzero: 0xFF 0xFF reads as 65535. The id still
            // belongs to the block, so the method returns true and reports the bad level through
            // the error and an empty string.
            if (level >= LedLevelCount) {
                QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
                value = Qor_Variant(std::string());
            } else {
                value = Qor_Variant(std::to_string(level));
            }
            return true;
        }
        case SUID_RgbLedLive:
        case SUID_RgbLedStandAlone:
            // The id picks the bit: 38 reads bit 0 and 39 reads bit 1. With flags at 2, live reads
            // false and stand-alone true.
            value = Qor_Variant(((block[Flags] >> (id - SUID_RgbLedLive)) & 1) != 0);
            return true;
        default:
            // Tells the caller that the id belongs elsewhere; value has not been touched.
            return false;
    }
}

Qor_Drune4PanelSettings::Written Qor_Drune4PanelSettings::setSettingValue(
    uint8_t* block, uint32_t id, const Qor_Variant& value) {
    switch (id) {
        case SUID_RgbW:
            block[RgbW] = static_cast<uint8_t>(value.toInt());
            return Written::Done;
        case SUID_CenterButton:
            block[CenterButton] = static_cast<uint8_t>(value.toInt());
            return Written::Done;
        case SUID_ColorDimmer:
            block[ColorDimmer] = static_cast<uint8_t>(value.toInt());
            return Written::Done;
        case SUID_ResetColor:
        case SUID_ResetDimmer:
        case SUID_ResetSaturation:
            block[ResetColor + (id - SUID_ResetColor)] = value.toBool() ? 1 : 0;
            return Written::Done;
        case SUID_SceneLedLevel: {
            // A level the panel does not know is refused rather than stored as 0xFFFF.
            const std::list<Qor_Variant>& levels = sceneLedLightLevel();
            const auto found =
                std::find(levels.begin(), levels.end(), Qor_Variant(value.toString()));
            if (found == levels.end()) {
                QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "scene LED level outside 0 to 255");
                return Written::Refused;
            }
            // The position is the level: "200" is found at index 200 and stored as 0xC8, 0x00.
            // With 256 entries the high byte written is 0, which replaces whatever an out-of-range
            // level had left there.
            const auto level = static_cast<uint16_t>(std::distance(levels.begin(), found));
            block[Level] = static_cast<uint8_t>(level & 0xFF);
            block[Level + 1] = static_cast<uint8_t>(level >> 8);
            return Written::Done;
        }
        case SUID_RgbLedLive:
        case SUID_RgbLedStandAlone: {
            const auto bit = static_cast<uint8_t>(1u << (id - SUID_RgbLedLive));
            // Changes one flag and keeps the other bits: switching live off in flags 3 gives 3 &
            // ~1 = 2.
            block[Flags] =
                static_cast<uint8_t>(value.toBool() ? (block[Flags] | bit) : (block[Flags] & ~bit));
            return Written::Done;
        }
        default:
            // Nothing was written; the caller decides what an id outside the block means.
            return Written::NotPanel;
    }
}
