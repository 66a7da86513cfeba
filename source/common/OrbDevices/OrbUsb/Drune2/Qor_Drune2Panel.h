#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>

#include "ObjectModel/Qor_SettingItemChanger.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbMarrowNxpDevice.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbCsaDevice.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2UiStateMachine.h"

// The settings side every second-generation panel shares: the device bases, the settings
// kept in the record the same way on every panel (name, start scenes, dimmer range, colour
// and dimmer zone) and the record's field positions. A model's settings class adds its
// button and mode choices.
class Qor_Drune2Panel : public Qor_Drune2,
                        public Qor_SettingItemChanger,
                        public Qor_OrbMarrowNxpDevice,
                        public Qor_UsbCsaDevice {
public:
    using Machine = Qor_Drune2UiStateMachine;
    using UiStateMachineK2 = Machine::UiStateMachineK2;
    static constexpr uint32_t SUID_Name = 0;
    static constexpr uint32_t SUID_StartingSceneAfterPowerUp = 9;

    // Where a model's record keeps the panel's fields (0 for a field it has not).
    struct Layout {
        size_t startScene;  // u16, scene index - 1
        size_t machine;     // the 188-byte state machine
        size_t dimmerRange, colorMode, colorDimmerZone, switchFunction;
    };
    // The uids a model gives the shared settings.
    struct SharedUids {
        uint32_t sceneMode;  // then dimmer and colour mode
        uint32_t switchOnMode, switchOnScene, powerUpMode, dimmerRange, colorDimmerZone;
    };

    Qor_Drune2Panel(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Drune2Panel() override;

    // "last Scene played", then "1" to the show's scene count.
    std::list<Qor_Variant> startingSceneAfterSwitchOnValues() const;

    template <typename Conf>
    void getSettingValueFormConf(const Conf& record, uint32_t uid, Qor_Variant& value) {
        pGetSetting(reinterpret_cast<const uint8_t*>(&record), Conf::layout(), uid, value);
    }
    // A value outside a setting's range or list is refused (23) and changes nothing.
    template <typename Conf>
    bool setSettingValueToConf(Conf& record, uint32_t uid, const Qor_Variant& value) {
        return pSetSetting(reinterpret_cast<uint8_t*>(&record), Conf::layout(), uid, value);
    }

protected:
    enum class Written { NotShared, Refused, Done };

    virtual void pGetSetting(const uint8_t* record, const Layout& layout, uint32_t uid,
                             Qor_Variant& value) = 0;
    virtual bool pSetSetting(uint8_t* record, const Layout& layout, uint32_t uid,
                             const Qor_Variant& value) = 0;
    void pAddItem(uint32_t id, const char* category, const char* name,
                  Qor_Variant::VariantType type);
    void pAddList(uint32_t id, const char* category, const char* name,
                  Qor_Variant::VariantType type, const std::list<Qor_Variant>& values);
    // The default-settings group: switch-on mode and scene, power-up mode, power-up scene.
    void pDeclareDefaults(const SharedUids& uids, const std::list<Qor_Variant>& switchOnModes,
                          const std::list<Qor_Variant>& powerUpModes);
    // False for a uid that is not a shared one.
    bool pGetShared(const uint8_t* record, const Layout& layout, const SharedUids& uids,
                    uint32_t uid, Qor_Variant& value);
    Written pSetShared(uint8_t* record, const Layout& layout, const SharedUids& uids, uint32_t uid,
                       const Qor_Variant& value);
    // A record's modes and default modes read back, each item set without comparison (every
    // write rebuilds the record from the parameters), in the order scene, dimmer, colour,
    // switch-on mode, power-up mode.
    void pPushModes(const SharedUids& uids, const Machine::Modes& modes, int32_t switchOnMode,
                    int32_t powerUpMode);
    // -1 to 2 for the switch-on mode, 0 to 5 for the power-up mode; 23 otherwise.
    static bool pIsSwitchOnMode(int32_t value);
    static bool pIsPowerUpMode(int32_t value);
    void pSetItem(uint32_t uid, const Qor_Variant& value, bool onlyIfDifferent = true);
    void pEnableItem(uint32_t uid, bool enabled);
};
