/*
 * Keeps three views of the Drune2A and Drune2C settings in step: the items a client sees,
 * _parameters, and the state machine inside the panel's record. A write enters at pSetSetting(),
 * changes _parameters or record bytes, then rebuilds the state machine and marks the configuration
 * dirty. A record from the panel goes the other way through updateStateMachineToParameters(),
 * which pushes the values into the items and so enters the write path again. checkMode(),
 * pSetButton() and pSetModeEnabled() push items as well, so nested writes are normal and
 * _parameters must be up to date before each push.
 */
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2AC.h"

#include <cstring>
#include <string>

#include "ObjectModel/Qor_SettingItem.h"

const Qor_Drune2Panel::SharedUids Qor_Drune2AC::Shared{SUID_SceneMode,     SUID_SwitchOnMode,
                                                       SUID_SwitchOnScene, SUID_PowerUpMode,
                                                       SUID_DimmerRange,   SUID_ColorDimmer};

Qor_Drune2AC::Qor_Drune2AC(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Drune2Panel(std::move(transfer), bus) {}

Qor_Drune2AC::~Qor_Drune2AC() = default;

void Qor_Drune2AC::declareSettings() {
    const char* button = "ON / OFF / Mode button";
    const auto named = Qor_Variant::VT_Qor_NamedVariant;
    pAddItem(SUID_Name, "Miscellaneous", "Name", Qor_Variant::VT_Qor_String);
    pAddList(SUID_OnToOff, button, "ON To OFF", named, Machine::buttonModeValues());
    pAddList(SUID_ChangeMode, button, "Change Mode", named, Machine::buttonModeValues());
    addSettingItem(new Qor_SettingItem(SUID_HoldTime, this, button, "Hold Time", "ms",
                                       Qor_Variant::VT_INTEGER, Qor_Variant(int(HoldTimeMin)),
                                       Qor_Variant(int(HoldTimeMax))));
    pAddItem(SUID_SceneMode, "Mode Enabled", "Scene Mode", Qor_Variant::VT_BOOL);
    pAddItem(SUID_DimmerMode, "Mode Enabled", "Dimmer Mode", Qor_Variant::VT_BOOL);
    pAddItem(SUID_ColorMode, "Mode Enabled", "Color Mode", Qor_Variant::VT_BOOL);
    // These lists reflect _parameters at declaration time; checkMode() refreshes them whenever the
    // modes or the button actions change.
    pDeclareDefaults(Shared, defaultModeAfterSwitchOnValues(_parameters),
                     defaultModeAfterPowerUpValues(_parameters));
    pAddList(SUID_DimmerRange, "Dimmer", "Range", named, Machine::dimmerModeValues());
    pAddList(SUID_ColorDimmer, "Parameters", "Color/Dimmer", named,
             Machine::colorDimmerZoneValues());
    // Versions compare as hexadecimal numbers: 0x0111 gets no Color Mode item, 0x0112 does.
    if (getDeviceFirmwareVersion() >= ColorModeFirmware)
        pAddList(SUID_ColorModeByte, "Parameters", "Color Mode", named, Machine::colorModeValues());
    pAddList(SUID_PortFunction, "Port", "Function", named, Machine::switchFunctionValues());
}

// Rebuilds the record's state machine from the parameters. The order counts: the table record is
// laid down first, then the switch-on entries, the exchange of touches and the port row are worked
// into it.
void Qor_Drune2AC::updateParametersToStateMachine(const UiParametersK2AC& p,
                                                  UiStateMachineK2& sm) const {
    Machine::takeTableRecord(sm, p.modes(), p.onToOffButton == Machine::ButtonMode_Disabled);
    Machine::setSwitchOnColumns(sm, p.switchOnMode, {0, 2, 3});
    if (p.onToOffButton == Machine::ButtonMode_ShortTouch ||
        p.changeModeButton == Machine::ButtonMode_TouchAndHold) {
        // The button's short touch and its touch-and-hold trade roles: the first three columns of
        // rows 0 and 1 change places, and the flag records this for the way back. The swap is done
        // in place and a second run on the same rows would undo it, so it relies on
        // takeTableRecord() having written the unswapped rows first.
        sm.flags = static_cast<uint16_t>(sm.flags | Machine::FlagExchanged);
        for (size_t column = 0; column < 3; ++column)
            std::swap(sm.transitions[0][column], sm.transitions[1][column]);
    }
    int8_t* port = sm.transitions[4];
    // Row 4 holds the reaction to the input port. The function comes from the record and not from
    // the parameters, so a new one must be stored before this method runs.
    switch (getSwitchFunction()) {
        case Machine::Switch_Disabled:
        case Machine::Switch_Next:
        case Machine::Switch_Port1:
            // Each column gets its own number, so the port changes nothing.
            for (size_t column = 0; column < Machine::Columns; ++column)
                port[column] = static_cast<int8_t>(column);
            break;
        case Machine::Switch_TurnOn:
            // With State_LastMode columns 0 to 2 become 0, 1, 2; with any other switch-on mode all
            // three get that mode's number. Later columns keep what the table gave them.
            for (size_t column = 0; column < 3; ++column)
                port[column] = static_cast<int8_t>(
                    p.switchOnMode == Machine::State_LastMode ? int32_t(column) : p.switchOnMode);
            break;
        case Machine::Switch_TurnOff:
            // The reverse of turning on: columns 3 to 5 map to themselves, while columns 0 to 2
            // keep the table's entries.
            for (size_t column = 3; column < 6; ++column)
                port[column] = static_cast<int8_t>(column);
            break;
        default:
            break;
    }
    sm.powerUpMode = static_cast<uint16_t>(p.powerUpMode & 0xFFFF);
}

void Qor_Drune2AC::updateStateMachineToParameters(const UiStateMachineK2& sm, UiParametersK2AC& p) {
    const uint16_t f = sm.flags;
    // With unreadable flags the button, mode and switch-on parameters keep their earlier values;
    // only the power-up mode below is still taken from the record.
    if (Machine::hasReadableFlags(f)) {
        const bool exchanged = (f & Machine::FlagExchanged) != 0;
        const uint16_t modes = f & 0x0E;
        p.onToOffButton = (f & Machine::FlagOffDisabled) ? Machine::ButtonMode_Disabled
                          : exchanged                    ? Machine::ButtonMode_ShortTouch
                                                         : Machine::ButtonMode_TouchAndHold;
        // The values 6, 10 and 12 have exactly two of the three bits in 0x0E set (6 is binary
        // 0110). That leaves one mode, so there is nothing to change to and the action reads as
        // disabled.
        p.changeModeButton = (modes == 6 || modes == 10 || modes == 12)
                                 ? Machine::ButtonMode_Disabled
                             : exchanged ? Machine::ButtonMode_TouchAndHold
                                         : Machine::ButtonMode_ShortTouch;
        p.sceneModeEnabled = !(f & Machine::FlagSceneDisabled);
        p.dimmerModeEnabled = !(f & Machine::FlagDimmerDisabled);
        p.colorModeEnabled = !(f & Machine::FlagColorDisabled);
        p.switchOnMode = Machine::switchOnModeOf(sm);
    }
    p.powerUpMode = sm.powerUpMode;
    // Copied first: each push writes through the setter, which rebuilds the record from
    // the member parameters.
    const UiParametersK2AC pushed = p;
    // Everything needed from sm has been read by now, which matters if sm is the very record that
    // these pushes rebuild. The buttons go before the modes, because pSetModeEnabled() and
    // checkMode() decide by the change-mode action.
    pSetItem(SUID_OnToOff, buttonModeWithName(pushed.onToOffButton), false);
    pSetItem(SUID_ChangeMode, buttonModeWithName(pushed.changeModeButton), false);
    pPushModes(Shared, pushed.modes(), pushed.switchOnMode, pushed.powerUpMode);
    checkMode();
}

// Brings the dependent items in step with _parameters. p refers to the live member, so changes
// made by nested writes are seen here at once.
void Qor_Drune2AC::checkMode() {
    const UiParametersK2AC& p = _parameters;
    Machine::refreshAllowedValues(getSettingItemByUID(SUID_SwitchOnMode),
                                  defaultModeAfterSwitchOnValues(p));
    Machine::refreshAllowedValues(getSettingItemByUID(SUID_PowerUpMode),
                                  defaultModeAfterPowerUpValues(p));
    // The items go in as scene, colour, dimmer, whereas modes() lists scene, dimmer, colour; take
    // care not to align them by mistake.
    Machine::lockLastMode(p.modes(), getSettingItemByUID(SUID_SceneMode),
                          getSettingItemByUID(SUID_ColorMode),
                          getSettingItemByUID(SUID_DimmerMode));
    // Without a change-mode action only the scene mode remains.
    if (p.modes().count() != 1 && p.changeModeButton == Machine::ButtonMode_Disabled) {
        // Entered with no mode enabled as well as with two or three. A single remaining mode is
        // left alone, even if it is colour or dimmer, and that also keeps nested checkMode() calls
        // out of this block once one mode is left.
        pSetItem(SUID_SceneMode, Qor_Variant(true));
        pSetItem(SUID_ColorMode, Qor_Variant(false));
        pSetItem(SUID_DimmerMode, Qor_Variant(false));
    }
}

std::list<Qor_Variant> Qor_Drune2AC::defaultModeAfterSwitchOnValues(
    const UiParametersK2AC& p) const {
    return Machine::defaultModeAfterSwitchOnValues(p.modes());
}

// The choices depend on the enabled modes, on whether the button can switch off, and on the
// switch-on mode, so a change to any of these calls for checkMode().
std::list<Qor_Variant> Qor_Drune2AC::defaultModeAfterPowerUpValues(
    const UiParametersK2AC& p) const {
    return Machine::defaultModeAfterPowerUpValues(
        p.modes(), p.onToOffButton != Machine::ButtonMode_Disabled, p.switchOnMode);
}

// Button, mode, switch-on and power-up values come from _parameters; hold time, colour mode and
// port function are read from the record. A uid that matches nothing leaves value untouched.
void Qor_Drune2AC::pGetSetting(const uint8_t* record, const Layout& layout, uint32_t uid,
                               Qor_Variant& value) {
    if (pGetShared(record, layout, Shared, uid, value)) return;
    const auto* sm = reinterpret_cast<const UiStateMachineK2*>(record + layout.machine);
    const UiParametersK2AC& p = _parameters;
    switch (uid) {
        case SUID_OnToOff:
            value = buttonModeWithName(p.onToOffButton);
            return;
        case SUID_ChangeMode:
            value = buttonModeWithName(p.changeModeButton);
            return;
        case SUID_HoldTime:
            value = Qor_Variant(int(sm->holdTime));
            return;
        case SUID_SceneMode:
            value = Qor_Variant(p.sceneModeEnabled);
            return;
        case SUID_DimmerMode:
            value = Qor_Variant(p.dimmerModeEnabled);
            return;
        case SUID_ColorMode:
            value = Qor_Variant(p.colorModeEnabled);
            return;
        case SUID_SwitchOnMode:
            value = sceneStateWithName(p.switchOnMode);
            return;
        case SUID_PowerUpMode:
            value = sceneStateWithName(p.powerUpMode);
            return;
        case SUID_ColorModeByte:
            value = colorModeWithName(record[layout.colorMode]);
            return;
        case SUID_PortFunction:
            value = switchFunctionWithName(record[layout.switchFunction]);
            return;
        default:
            return;
    }
}

// A refused value returns false before the rebuild at the end, so that call neither rewrites the
// state machine nor marks the configuration dirty.
bool Qor_Drune2AC::pSetSetting(uint8_t* record, const Layout& layout, uint32_t uid,
                               const Qor_Variant& value) {
    auto* sm = reinterpret_cast<UiStateMachineK2*>(record + layout.machine);
    UiParametersK2AC& p = _parameters;
    const int32_t number = value.toInt();
    // Checks the whole number against the offered list before narrowing it to a byte; otherwise
    // 256 would be stored as 0.
    const auto byte = [&](size_t offset, const std::list<Qor_Variant>& offered) {
        if (!Machine::isOffered(offered, number)) return false;
        record[offset] = static_cast<uint8_t>(number);
        return true;
    };
    switch (pSetShared(record, layout, Shared, uid, value)) {
        case Written::Refused:
            return false;
        case Written::Done:
            break;
        case Written::NotShared:
            switch (uid) {
                case SUID_OnToOff:
                case SUID_ChangeMode:
                    if (!pSetButton(uid, number)) return false;
                    break;
                case SUID_HoldTime:
                    // Both limits are allowed: 60 and 10000 pass, 59 and 10001 are refused. The
                    // upper limit also guarantees that the value fits the 16-bit field.
                    if (number < int32_t(HoldTimeMin) || number > int32_t(HoldTimeMax)) {
                        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "hold time out of range");
                        return false;
                    }
                    sm->holdTime = static_cast<uint16_t>(number);
                    break;
                case SUID_SceneMode:
                case SUID_DimmerMode:
                case SUID_ColorMode:
                    pSetModeEnabled(uid, value.toBool());
                    break;
                case SUID_SwitchOnMode:
                    if (!pIsSwitchOnMode(number)) return false;
                    p.switchOnMode = number;
                    // The power-up choices depend on the switch-on mode. The power-up case below
                    // needs no such call, since no list is built from its value.
                    checkMode();
                    break;
                case SUID_PowerUpMode:
                    if (!pIsPowerUpMode(number)) return false;
                    p.powerUpMode = number;
                    break;
                case SUID_ColorModeByte:
                    if (!byte(layout.colorMode, Machine::colorModeValues())) return false;
                    break;
                case SUID_PortFunction:
                    // The byte is stored before the rebuild below, which asks getSwitchFunction()
                    // how to fill the port row.
                    if (!byte(layout.switchFunction, Machine::switchFunctionValues())) return false;
                    break;
                default:
                    break;
            }
    }
    // The hold time only has a meaning while one of the two actions uses touch-and-hold.
    pEnableItem(SUID_HoldTime, p.onToOffButton == Machine::ButtonMode_TouchAndHold ||
                                   p.changeModeButton == Machine::ButtonMode_TouchAndHold);
    // p is the live member, so this last rebuild includes whatever nested writes changed during
    // the switch above.
    updateParametersToStateMachine(p, *sm);
    setConfigDirty();
    return true;
}

// Stores one button action and moves the other out of its way. Setting one to short touch pushes
// touch-and-hold into the other through 1 - mode, which relies on those two enumerators being 0
// and 1. If either action is disabled, the other is left as it is.
bool Qor_Drune2AC::pSetButton(uint32_t uid, int32_t mode) {
    if (!Machine::isOffered(Machine::buttonModeValues(), mode)) return false;
    UiParametersK2AC& p = _parameters;
    const bool onToOff = uid == SUID_OnToOff;
    (onToOff ? p.onToOffButton : p.changeModeButton) = mode;
    // The two actions always use different touches.
    if (p.onToOffButton != Machine::ButtonMode_Disabled &&
        p.changeModeButton != Machine::ButtonMode_Disabled)
        pSetItem(onToOff ? SUID_ChangeMode : SUID_OnToOff, buttonModeWithName(1 - mode));
    // What happens at switch-on can only be chosen if the button is able to switch the panel off.
    if (onToOff) {
        const bool canSwitchOff = p.onToOffButton != Machine::ButtonMode_Disabled;
        pEnableItem(SUID_SwitchOnMode, canSwitchOff);
        pEnableItem(SUID_SwitchOnScene, canSwitchOff);
    }
    checkMode();
    return true;
}

// Sets one mode flag. While the change-mode action is disabled the three modes act as a radio
// group.
bool Qor_Drune2AC::pSetModeEnabled(uint32_t uid, bool enabled) {
    UiParametersK2AC& p = _parameters;
    (uid == SUID_SceneMode    ? p.sceneModeEnabled
     : uid == SUID_DimmerMode ? p.dimmerModeEnabled
                              : p.colorModeEnabled) = enabled;
    // The others must go off before checkMode() runs. Going from scene only to colour, this leaves
    // a count of 1 and colour stays; without it checkMode() would count 2 and fall back to scene.
    if (p.changeModeButton == Machine::ButtonMode_Disabled && enabled)
        for (uint32_t other : {SUID_SceneMode, SUID_DimmerMode, SUID_ColorMode})
            if (other != uid) pSetItem(other, Qor_Variant(false));
    checkMode();
    return true;
}

const std::vector<std::string>& Qor_Drune2AC::buttonNames() {
    static const std::vector<std::string> names = {"Right", "Left", "MODE/ON/OFF"};
    return names;
}

// On refusal stored keeps its old value.
bool Qor_Drune2AC::pStoreSwitchFunction(uint8_t& stored, int32_t function) {
    if (!Machine::isOffered(Machine::switchFunctionValues(), function)) return false;
    stored = static_cast<uint8_t>(function);
    return true;
}
