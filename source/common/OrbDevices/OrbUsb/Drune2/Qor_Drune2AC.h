#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2Panel.h"

// What the Drune2A and Drune2C panels share: one button (switch off, change mode), an input
// port, and their settings over the panel's record, the state machine among them. The
// parameters are the user's view of the state machine; every write rebuilds the record in
// the model's copy and marks it dirty, so that the next store takes it to the panel.
class Qor_Drune2AC : public Qor_Drune2Panel {
public:
    enum Uid : uint32_t {
        SUID_OnToOff = 32,
        SUID_ChangeMode = 33,
        SUID_HoldTime = 34,
        SUID_SceneMode = 35,
        SUID_DimmerMode = 36,
        SUID_ColorMode = 37,
        SUID_SwitchOnMode = 38,
        SUID_SwitchOnScene = 39,
        SUID_PowerUpMode = 40,
        SUID_DimmerRange = 41,
        SUID_ColorModeByte = 42,
        SUID_ColorDimmer = 43,
        SUID_PortFunction = 44
    };
    static constexpr uint32_t HoldTimeMin = 60;
    static constexpr uint32_t HoldTimeMax = 10000;
    // The colour-mode choice from firmware 1.12.
    static constexpr uint32_t ColorModeFirmware = 0x0112;

    struct UiParametersK2AC {
        int32_t onToOffButton = Machine::ButtonMode_ShortTouch;
        int32_t changeModeButton = Machine::ButtonMode_TouchAndHold;
        bool sceneModeEnabled = true;
        bool dimmerModeEnabled = true;
        bool colorModeEnabled = true;
        int32_t switchOnMode = Machine::State_LastMode;
        int32_t powerUpMode = Machine::State_Scene;
        Machine::Modes modes() const {
            return {sceneModeEnabled, dimmerModeEnabled, colorModeEnabled};
        }
    };

    Qor_Drune2AC(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Drune2AC() override;

    virtual int32_t getSwitchFunction() const = 0;
    // A value that is no port function is refused (23).
    virtual bool setSwitchFunction(int32_t function) = 0;
    void declareSettings() override;

    void updateParametersToStateMachine(const UiParametersK2AC& parameters,
                                        UiStateMachineK2& record) const;
    // Parameters from a stored record, then pushed into their items (each write rebuilds
    // the record), then the dependent items brought in step.
    void updateStateMachineToParameters(const UiStateMachineK2& record,
                                        UiParametersK2AC& parameters);
    void checkMode();
    std::list<Qor_Variant> defaultModeAfterSwitchOnValues(const UiParametersK2AC& p) const;
    std::list<Qor_Variant> defaultModeAfterPowerUpValues(const UiParametersK2AC& p) const;
    const UiParametersK2AC& getUiParameters() const { return _parameters; }
    // "Right", "Left", "MODE/ON/OFF": bits 0 to 2 of the second port byte.
    static const std::vector<std::string>& buttonNames();

    static Qor_Variant buttonModeWithName(int32_t v) { return Machine::buttonModeWithName(v); }
    static Qor_Variant sceneStateWithName(int32_t v) { return Machine::sceneStateWithName(v); }
    static Qor_Variant dimmerModeWithName(int32_t v) { return Machine::dimmerModeWithName(v); }
    static Qor_Variant colorDimmerZoneWithName(int32_t v) {
        return Machine::colorDimmerZoneWithName(v);
    }
    static Qor_Variant colorModeWithName(int32_t v) { return Machine::colorModeWithName(v); }
    static Qor_Variant switchFunctionWithName(int32_t v) {
        return Machine::switchFunctionWithName(v);
    }

protected:
    // A value that is no port function is refused (23); the record's byte otherwise.
    static bool pStoreSwitchFunction(uint8_t& stored, int32_t function);
    // A record taken from the panel: its state machine read back into the parameters.
    void pTakeStateMachine(const UiStateMachineK2& record) {
        updateStateMachineToParameters(record, _parameters);
    }

    UiParametersK2AC _parameters;

    void pGetSetting(const uint8_t* record, const Layout& layout, uint32_t uid,
                     Qor_Variant& value) override;
    bool pSetSetting(uint8_t* record, const Layout& layout, uint32_t uid,
                     const Qor_Variant& value) override;

private:
    static const SharedUids Shared;
    bool pSetModeEnabled(uint32_t uid, bool enabled);
    bool pSetButton(uint32_t uid, int32_t mode);
};
