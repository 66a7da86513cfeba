#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2Panel.h"

#include <string>

#include "ObjectModel/Qor_SettingItem.h"

namespace {

uint16_t getU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

void putU16(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

bool refuse(const char* what) {
    QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, what);
    return false;
}

}  // namespace

Qor_Drune2Panel::Qor_Drune2Panel(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_OrbMarrowNxpDevice(std::move(transfer), bus), Qor_UsbCsaDevice(this) {}

Qor_Drune2Panel::~Qor_Drune2Panel() = default;

std::list<Qor_Variant> Qor_Drune2Panel::startingSceneAfterSwitchOnValues() const {
    return Machine::startingSceneAfterSwitchOnValues(getMaxSceneCount());
}

void Qor_Drune2Panel::pAddItem(uint32_t id, const char* category, const char* name,
                               Qor_Variant::VariantType type) {
    addSettingItem(new Qor_SettingItem(id, this, category, name, std::string(), type));
}

void Qor_Drune2Panel::pAddList(uint32_t id, const char* category, const char* name,
                               Qor_Variant::VariantType type,
                               const std::list<Qor_Variant>& values) {
    addSettingItem(new Qor_SettingItem(id, this, category, name, std::string(), type, values));
}

void Qor_Drune2Panel::pDeclareDefaults(const SharedUids& uids,
                                       const std::list<Qor_Variant>& switchOnModes,
                                       const std::list<Qor_Variant>& powerUpModes) {
    const char* group = "Default Settings";
    const auto named = Qor_Variant::VT_Qor_NamedVariant;
    pAddList(uids.switchOnMode, group, "Default Mode After Switch On", named, switchOnModes);
    pAddList(uids.switchOnScene, group, "Starting Scene After Switch On",
             Qor_Variant::VT_Qor_String, startingSceneAfterSwitchOnValues());
    pAddList(uids.powerUpMode, group, "Default Mode After Power Up", named, powerUpModes);
    pAddList(SUID_StartingSceneAfterPowerUp, group, "Starting Scene After Power Up", named,
             startingSceneAfterPowerUpValues_fromShow());
}

bool Qor_Drune2Panel::pGetShared(const uint8_t* record, const Layout& layout,
                                 const SharedUids& uids, uint32_t uid, Qor_Variant& value) {
    const auto* sm = reinterpret_cast<const UiStateMachineK2*>(record + layout.machine);
    if (uid == SUID_Name)
        value = Qor_Variant(getName());
    else if (uid == SUID_StartingSceneAfterPowerUp)
        value = startingSceneAfterPowerUpNames_fromShow(
            static_cast<uint16_t>(getU16(record + layout.startScene) + 1));
    else if (uid == uids.switchOnScene)
        value = Machine::switchOnSceneEntry(startingSceneAfterSwitchOnValues(), sm->switchOnScene);
    else if (uid == uids.dimmerRange)
        value = Machine::dimmerModeWithName(record[layout.dimmerRange]);
    else if (uid == uids.colorDimmerZone)
        value = Machine::colorDimmerZoneWithName(record[layout.colorDimmerZone]);
    else
        return false;
    return true;
}

Qor_Drune2Panel::Written Qor_Drune2Panel::pSetShared(uint8_t* record, const Layout& layout,
                                                     const SharedUids& uids, uint32_t uid,
                                                     const Qor_Variant& value) {
    auto* sm = reinterpret_cast<UiStateMachineK2*>(record + layout.machine);
    const int32_t number = value.toInt();
    const auto done = [](bool ok) { return ok ? Written::Done : Written::Refused; };
    if (uid == SUID_Name) {
        setName(value.toString());
        return Written::Done;
    }
    if (uid == SUID_StartingSceneAfterPowerUp) {
        if (number < 1 || number > 0x10000) return done(refuse("scene index out of range"));
        putU16(record + layout.startScene, uint32_t(number - 1));
        return Written::Done;
    }
    if (uid == uids.switchOnScene) {
        int16_t stored = -1;
        if (!Machine::switchOnSceneOf(startingSceneAfterSwitchOnValues(), value, stored))
            return Written::Refused;
        sm->switchOnScene = stored;
        return Written::Done;
    }
    const auto byte = [&](size_t offset, const std::list<Qor_Variant>& offered) {
        if (!Machine::isOffered(offered, number)) return Written::Refused;
        record[offset] = static_cast<uint8_t>(number);
        return Written::Done;
    };
    if (uid == uids.dimmerRange) return byte(layout.dimmerRange, Machine::dimmerModeValues());
    if (uid == uids.colorDimmerZone)
        return byte(layout.colorDimmerZone, Machine::colorDimmerZoneValues());
    return Written::NotShared;
}

void Qor_Drune2Panel::pPushModes(const SharedUids& uids, const Machine::Modes& modes,
                                 int32_t switchOnMode, int32_t powerUpMode) {
    pSetItem(uids.sceneMode, Qor_Variant(modes.scene), false);
    pSetItem(uids.sceneMode + 1, Qor_Variant(modes.dimmer), false);
    pSetItem(uids.sceneMode + 2, Qor_Variant(modes.color), false);
    pSetItem(uids.switchOnMode, Machine::sceneStateWithName(switchOnMode), false);
    pSetItem(uids.powerUpMode, Machine::sceneStateWithName(powerUpMode), false);
}

bool Qor_Drune2Panel::pIsSwitchOnMode(int32_t value) {
    return (value >= Machine::State_LastMode && value <= Machine::State_Color) ||
           refuse("not a switch-on mode");
}

bool Qor_Drune2Panel::pIsPowerUpMode(int32_t value) {
    return (value >= Machine::State_Dimmer && value <= Machine::State_OffNextColor) ||
           refuse("not a power-up mode");
}

void Qor_Drune2Panel::pSetItem(uint32_t uid, const Qor_Variant& value, bool onlyIfDifferent) {
    if (Qor_SettingItem* item = getSettingItemByUID(uid)) item->setValue(value, onlyIfDifferent);
}

void Qor_Drune2Panel::pEnableItem(uint32_t uid, bool enabled) {
    if (Qor_SettingItem* item = getSettingItemByUID(uid)) item->setEnabled(enabled);
}
