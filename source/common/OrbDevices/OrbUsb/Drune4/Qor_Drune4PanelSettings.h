#pragma once

#include <cstddef>
#include <cstdint>
#include <list>

#include "ObjectModel/Qor_Variant.h"

class Qor_OrbSettingsInterface;
class Qor_SettingItemChanger;

// The button-panel settings the Drune4A keeps in its record and the fifth-generation wall
// controller repeats: a 9-byte block (centre-button mode, colour/dimmer zone, the three
// re-selection resets, the scene LED level as a little-endian word, the RGB LED flags and
// the RGBW mode), its value lists and its setting items. The block sits at a model's own
// offset in its record.
class Qor_Drune4PanelSettings {
public:
    enum Uid : uint32_t {
        SUID_RgbW = 10,
        SUID_CenterButton = 32,
        SUID_ColorDimmer = 33,
        SUID_ResetColor = 34,
        SUID_ResetDimmer = 35,
        SUID_ResetSaturation = 36,
        SUID_SceneLedLevel = 37,
        SUID_RgbLedLive = 38,
        SUID_RgbLedStandAlone = 39
    };
    static constexpr size_t BlockSize = 9;
    static constexpr uint32_t LedLevelCount = 256;

    static Qor_Variant handleModeWithName(int32_t value);
    static std::list<Qor_Variant> handleModeValues();
    static Qor_Variant colorDimmerZoneWithName(int32_t value);
    static std::list<Qor_Variant> colorDimmerZoneValues();
    static Qor_Variant reSelectSceneWithName(int32_t value);
    static std::list<Qor_Variant> reSelectSceneValues();
    // "0" to "255"; a level is stored as its index.
    static const std::list<Qor_Variant>& sceneLedLightLevel();

    // The items from the centre button to the re-selection resets, and those of the LED
    // indicators; a model puts its start scene between them and "White" where it has it.
    static void declareButtonItems(Qor_OrbSettingsInterface& settings,
                                   Qor_SettingItemChanger* changer);
    static void declareLedItems(Qor_OrbSettingsInterface& settings,
                                Qor_SettingItemChanger* changer);
    static void declareWhiteItem(Qor_OrbSettingsInterface& settings,
                                 Qor_SettingItemChanger* changer);

    // False for a uid outside the block. A stored level past the list reads "" with 23.
    static bool getSettingValue(const uint8_t* block, uint32_t id, Qor_Variant& value);
    enum class Written { NotPanel, Refused, Done };
    // A level outside the list is refused (23) and the stored level kept.
    static Written setSettingValue(uint8_t* block, uint32_t id, const Qor_Variant& value);
};
