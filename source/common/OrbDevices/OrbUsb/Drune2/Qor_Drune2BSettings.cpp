/*
 * Keeps the Drune2B's setting items, its _parameters and the state machine in the panel's record
 * in step. It follows the same scheme as Qor_Drune2AC but is simpler: switching off is a mode flag
 * of its own, and there are no touches to exchange and no port row. pSetSetting() changes a
 * parameter, then rebuilds the state machine and marks the configuration dirty, while
 * updateStateMachineToParameters() takes a record the other way. Below SettingsFirmware no items
 * are declared and stored records are not read back.
 */
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2BSettings.h"

#include <string>

#include "ObjectModel/Qor_SettingItem.h"

const Qor_Drune2Panel::SharedUids Qor_Drune2BSettings::Shared{SUID_SceneMode,     SUID_SwitchOnMode,
                                                              SUID_SwitchOnScene, SUID_PowerUpMode,
                                                              SUID_DimmerRange,   SUID_ColorDimmer};

Qor_Drune2BSettings::Qor_Drune2BSettings(std::shared_ptr<Qor_UsbTransfert> transfer,
                                         Qor_OrbUsbBus* bus)
    : Qor_Drune2Panel(std::move(transfer), bus) {}

Qor_Drune2BSettings::~Qor_Drune2BSettings() = default;

void Qor_Drune2BSettings::declareSettings() {
    // Older firmware gets no items at all, not even the name, so code that looks up an item here
    // has to expect that it is absent.
    if (getDeviceFirmwareVersion() < SettingsFirmware) return;
    const auto named = Qor_Variant::VT_Qor_NamedVariant;
    pAddItem(SUID_Name, "Miscellaneous", "Name", Qor_Variant::VT_Qor_String);
    pAddItem(SUID_OffMode, "Mode Enabled", "Off Mode", Qor_Variant::VT_BOOL);
    pAddItem(SUID_SceneMode, "Mode Enabled", "Scene Mode", Qor_Variant::VT_BOOL);
    pAddItem(SUID_DimmerMode, "Mode Enabled", "Dimmer Mode", Qor_Variant::VT_BOOL);
    pAddItem(SUID_ColorMode, "Mode Enabled", "Color Mode", Qor_Variant::VT_BOOL);
    pDeclareDefaults(Shared, defaultModeAfterSwitchOnValues(_parameters),
                     defaultModeAfterPowerUpValues(_parameters));
    pAddList(SUID_DimmerRange, "Dimmer", "Range", named, Machine::dimmerModeValues());
    pAddList(SUID_ColorDimmer, "Parameters", "Color/Dimmer", named,
             Machine::colorDimmerZoneValues());
}

// Depends on the parameters alone, so it can run after each write. takeTableRecord() goes first,
// as the switch-on entries are worked into the table it lays down.
void Qor_Drune2BSettings::updateParametersToStateMachine(const UiParametersK2B& p,
                                                         UiStateMachineK2& sm) const {
    Machine::takeTableRecord(sm, p.modes(), !p.offModeEnabled);
    // Index 1 is included here, while Qor_Drune2AC passes only 0, 2 and 3.
    Machine::setSwitchOnColumns(sm, p.switchOnMode, {0, 1, 2, 3});
    sm.powerUpMode = static_cast<uint16_t>(p.powerUpMode & 0xFFFF);
}

// Reads a stored record into the parameters, then pushes the modes into their items. The off mode
// is not among the pushed values; it takes effect through checkMode(), which enables the switch-on
// items by it.
void Qor_Drune2BSettings::updateStateMachineToParameters(const UiStateMachineK2& sm,
                                                         UiParametersK2B& p) {
    if (getDeviceFirmwareVersion() < SettingsFirmware) return;
    const uint16_t f = sm.flags;
    // A set flag means disabled, hence the negations. If the flags are not readable, the
    // parameters keep their earlier values, apart from the power-up mode.
    if (Machine::hasReadableFlags(f)) {
        p.offModeEnabled = !(f & Machine::FlagOffDisabled);
        p.sceneModeEnabled = !(f & Machine::FlagSceneDisabled);
        p.dimmerModeEnabled = !(f & Machine::FlagDimmerDisabled);
        p.colorModeEnabled = !(f & Machine::FlagColorDisabled);
        p.switchOnMode = Machine::switchOnModeOf(sm);
    }
    p.powerUpMode = sm.powerUpMode;
    // A copy is needed because a pushed item writes back through pSetSetting() into _parameters,
    // which p may refer to; later pushes would then use values already altered.
    const UiParametersK2B pushed = p;
    pPushModes(Shared, pushed.modes(), pushed.switchOnMode, pushed.powerUpMode);
    checkMode();
}

void Qor_Drune2BSettings::checkMode() {
    const UiParametersK2B& p = _parameters;
    // The switch-on mode and scene can only be chosen while the off mode is enabled, because a
    // panel that never goes off is never switched on again.
    if (Qor_SettingItem* item = getSettingItemByUID(SUID_SwitchOnMode)) {
        item->setEnabled(p.offModeEnabled);
        Machine::refreshAllowedValues(item, defaultModeAfterSwitchOnValues(p));
    }
    if (Qor_SettingItem* item = getSettingItemByUID(SUID_SwitchOnScene))
        item->setEnabled(p.offModeEnabled);
    // Depends on the off mode and the switch-on mode as well as on the enabled modes, so it is
    // refreshed on a change to any of them.
    Machine::refreshAllowedValues(getSettingItemByUID(SUID_PowerUpMode),
                                  defaultModeAfterPowerUpValues(p));
    Machine::lockLastMode(p.modes(), getSettingItemByUID(SUID_SceneMode),
                          getSettingItemByUID(SUID_ColorMode),
                          getSettingItemByUID(SUID_DimmerMode));
}

std::list<Qor_Variant> Qor_Drune2BSettings::defaultModeAfterSwitchOnValues(
    const UiParametersK2B& p) const {
    return Machine::defaultModeAfterSwitchOnValues(p.modes());
}

std::list<Qor_Variant> Qor_Drune2BSettings::defaultModeAfterPowerUpValues(
    const UiParametersK2B& p) const {
    return Machine::defaultModeAfterPowerUpValues(p.modes(), p.offModeEnabled, p.switchOnMode);
}

// Values not handled by pGetShared() come from _parameters, not from the record. An unknown uid
// leaves value as it was.
void Qor_Drune2BSettings::pGetSetting(const uint8_t* record, const Layout& layout, uint32_t uid,
                                      Qor_Variant& value) {
    if (pGetShared(record, layout, Shared, uid, value)) return;
    const UiParametersK2B& p = _parameters;
    switch (uid) {
        case SUID_OffMode:
            value = Qor_Variant(p.offModeEnabled);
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
            value = Machine::sceneStateWithName(p.switchOnMode);
            return;
        case SUID_PowerUpMode:
            value = Machine::sceneStateWithName(p.powerUpMode);
            return;
        default:
            return;
    }
}

// Shared settings are tried first. A refusal returns at once, without a rebuild or a dirty mark; a
// shared write that succeeded skips the switch but still goes through the rebuild.
bool Qor_Drune2BSettings::pSetSetting(uint8_t* record, const Layout& layout, uint32_t uid,
                                      const Qor_Variant& value) {
    UiParametersK2B& p = _parameters;
    const int32_t number = value.toInt();
    const Written shared = pSetShared(record, layout, Shared, uid, value);
    if (shared == Written::Refused) return false;
    if (shared == Written::NotShared) {
        switch (uid) {
            case SUID_OffMode:
            case SUID_SceneMode:
            case SUID_DimmerMode:
            case SUID_ColorMode:
                (uid == SUID_OffMode      ? p.offModeEnabled
                 : uid == SUID_SceneMode  ? p.sceneModeEnabled
                 : uid == SUID_DimmerMode ? p.dimmerModeEnabled
                                          : p.colorModeEnabled) = value.toBool();
                // The flag must be stored before this call, which reads it to decide which items
                // are enabled and which values they offer.
                checkMode();
                break;
            case SUID_SwitchOnMode:
                // Checked before the assignment, so a refused number leaves the parameter
                // unchanged.
                if (!pIsSwitchOnMode(number)) return false;
                p.switchOnMode = number;
                checkMode();
                break;
            case SUID_PowerUpMode:
                if (!pIsPowerUpMode(number)) return false;
                p.powerUpMode = number;
                // No checkMode() is needed here, since no other item's choices depend on the
                // power-up mode.
                break;
            default:
                break;
        }
    }
    // Runs after the nested writes that checkMode() may cause, so the record ends up matching the
    // final parameters.
    updateParametersToStateMachine(p,
                                   *reinterpret_cast<UiStateMachineK2*>(record + layout.machine));
    setConfigDirty();
    return true;
}
