#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <list>

#include "ObjectModel/Qor_Variant.h"

class Qor_SettingItem;

// The button state machine the second-generation panels run in their firmware: the 188-byte
// record kept inside their configuration, the 16 records it is built from, and the value
// lists of the panels' settings. The panels never edit transitions: a record is one of the
// 16, patched for the chosen default mode, button roles and port function.
class Qor_Drune2UiStateMachine {
public:
    enum State : int32_t {
        State_LastMode = -1,
        State_Dimmer = 0,
        State_Scene = 1,
        State_Color = 2,
        State_OffNextDimmer = 3,
        State_OffNextScene = 4,
        State_OffNextColor = 5
    };
    enum ButtonMode : int32_t {
        ButtonMode_ShortTouch = 0,
        ButtonMode_TouchAndHold = 1,
        ButtonMode_Disabled = 2
    };
    enum SwitchFunction : int32_t {
        Switch_Disabled = 0,
        Switch_Toggle = 1,
        Switch_Next = 2,
        Switch_NextOff = 3,
        Switch_TurnOn = 4,
        Switch_TurnOff = 5,
        Switch_Port1 = 6
    };
    static constexpr uint16_t FlagOffDisabled = 0x01;
    static constexpr uint16_t FlagSceneDisabled = 0x02;
    static constexpr uint16_t FlagDimmerDisabled = 0x04;
    static constexpr uint16_t FlagColorDisabled = 0x08;
    static constexpr uint16_t FlagExchanged = 0x40;
    static constexpr size_t Rows = 5;
    static constexpr size_t Columns = 20;
    static constexpr size_t TableRecords = 16;

#pragma pack(push, 1)
    struct UiStateMachineK2 {
        int8_t transitions[Rows][Columns];
        uint8_t parameterBlock[80];
        uint16_t holdTime;
        uint16_t flags;
        uint16_t powerUpMode;
        int16_t switchOnScene;
    };
#pragma pack(pop)

    // The modes a panel offers, as its parameters hold them.
    struct Modes {
        bool scene = true;
        bool dimmer = true;
        bool color = true;
        int count() const { return int(scene) + int(dimmer) + int(color); }
    };

    // Record i of the table: i = 8 colour off + 4 dimmer off + 2 scene off + 1 off disabled.
    static const UiStateMachineK2& fastEdit(size_t index);
    // The panels' default record: record 0's transitions with unused columns 0, hold time
    // 1200 ms, buttons exchanged, power-up in scene mode, the last scene on switch-on. With
    // `exchangeFirstRows` rows 0 and 1 change places.
    static UiStateMachineK2 defaultRecord(bool exchangeFirstRows);

    // The first 180 bytes and the flags of the table record for the modes.
    static void takeTableRecord(UiStateMachineK2& record, const Modes& modes, bool offDisabled);
    // Columns 3 to 5 of the given rows become the switch-on mode (nothing for the last mode).
    static void setSwitchOnColumns(UiStateMachineK2& record, int32_t switchOnMode,
                                   std::initializer_list<size_t> rows);
    // Whether a stored flags word is one the mapping wrote (the parameters can be read back).
    static bool hasReadableFlags(uint16_t flags);
    // The switch-on mode from row 3, columns 3 to 5: a mode all three hold, else the last.
    static int32_t switchOnModeOf(const UiStateMachineK2& record);

    static Qor_Variant buttonModeWithName(int32_t value);
    static Qor_Variant sceneStateWithName(int32_t value);
    static Qor_Variant dimmerModeWithName(int32_t value);
    static Qor_Variant colorDimmerZoneWithName(int32_t value);
    static Qor_Variant colorModeWithName(int32_t value);
    static Qor_Variant switchFunctionWithName(int32_t value);
    static std::list<Qor_Variant> buttonModeValues();
    static std::list<Qor_Variant> dimmerModeValues();
    static std::list<Qor_Variant> colorDimmerZoneValues();
    static std::list<Qor_Variant> colorModeValues();
    static std::list<Qor_Variant> switchFunctionValues();
    // Whether the value names an entry of the list (a value outside it is refused, 23).
    static bool isOffered(const std::list<Qor_Variant>& values, int32_t value);
    // The position of the first entry equal to the value; 0xFFFFFFFF when there is none.
    static uint64_t indexOf(const Qor_Variant& value, const std::list<Qor_Variant>& values);

    // "last Mode" when two modes or more are on, then scene, colour and dimmer as enabled.
    static std::list<Qor_Variant> defaultModeAfterSwitchOnValues(const Modes& modes);
    // Each enabled mode's on state, followed by its off state when the panel can be
    // switched off and the switch-on mode is the last one or that mode.
    static std::list<Qor_Variant> defaultModeAfterPowerUpValues(const Modes& modes,
                                                                bool canSwitchOff,
                                                                int32_t switchOnMode);
    // "last Scene played", then "1" to the scene count.
    static std::list<Qor_Variant> startingSceneAfterSwitchOnValues(uint32_t sceneCount);
    // The entry for a stored switch-on scene; the first entry when it lies outside the list.
    static Qor_Variant switchOnSceneEntry(const std::list<Qor_Variant>& values, int16_t stored);
    // The stored form of an entry; false with 23 for a value that is none of them.
    static bool switchOnSceneOf(const std::list<Qor_Variant>& values, const Qor_Variant& value,
                                int16_t& stored);

    // A default-mode item takes a new list of allowed values: when the list changed and the
    // current value is not in it, the first entry is set first. An empty list keeps the value.
    static void refreshAllowedValues(Qor_SettingItem* item, const std::list<Qor_Variant>& values);
    // With exactly one mode on, its item is locked so that the last mode stays on.
    static void lockLastMode(const Modes& modes, Qor_SettingItem* scene, Qor_SettingItem* color,
                             Qor_SettingItem* dimmer);
};

static_assert(sizeof(Qor_Drune2UiStateMachine::UiStateMachineK2) == 188,
              "the panels keep a 188-byte state machine");
