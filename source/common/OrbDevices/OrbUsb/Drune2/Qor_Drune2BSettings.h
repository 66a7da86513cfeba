#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>

#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2Panel.h"

// The Drune2B's settings over its record: the same state machine as the other panels with
// fewer choices (an off mode, the three modes, the two default modes). Firmware before 1.46
// has no settings at all.
class Qor_Drune2BSettings : public Qor_Drune2Panel {
public:
    enum Uid : uint32_t {
        SUID_OffMode = 32,
        SUID_SceneMode = 33,
        SUID_DimmerMode = 34,
        SUID_ColorMode = 35,
        SUID_SwitchOnMode = 36,
        SUID_SwitchOnScene = 37,
        SUID_PowerUpMode = 38,
        SUID_DimmerRange = 39,
        SUID_ColorDimmer = 40
    };
    static constexpr uint32_t SettingsFirmware = 0x0092;

    struct UiParametersK2B {
        bool offModeEnabled = true;
        bool sceneModeEnabled = true;
        bool dimmerModeEnabled = true;
        bool colorModeEnabled = true;
        int32_t switchOnMode = Machine::State_LastMode;
        int32_t powerUpMode = Machine::State_Scene;
        Machine::Modes modes() const {
            return {sceneModeEnabled, dimmerModeEnabled, colorModeEnabled};
        }
    };

    Qor_Drune2BSettings(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Drune2BSettings() override;

    void declareSettings() override;
    void updateParametersToStateMachine(const UiParametersK2B& parameters,
                                        UiStateMachineK2& record) const;
    void updateStateMachineToParameters(const UiStateMachineK2& record,
                                        UiParametersK2B& parameters);
    void checkMode();
    std::list<Qor_Variant> defaultModeAfterSwitchOnValues(const UiParametersK2B& p) const;
    std::list<Qor_Variant> defaultModeAfterPowerUpValues(const UiParametersK2B& p) const;
    const UiParametersK2B& getUiParameters() const { return _parameters; }

protected:
    void pTakeStateMachine(const UiStateMachineK2& record) {
        updateStateMachineToParameters(record, _parameters);
    }

    UiParametersK2B _parameters;

    void pGetSetting(const uint8_t* record, const Layout& layout, uint32_t uid,
                     Qor_Variant& value) override;
    bool pSetSetting(uint8_t* record, const Layout& layout, uint32_t uid,
                     const Qor_Variant& value) override;

private:
    static const SharedUids Shared;
};
