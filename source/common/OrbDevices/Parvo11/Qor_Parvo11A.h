#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "OrbDevices/Parvo11/Qor_Parvo11A_Firmware.h"
#include "OrbDevices/Parvo11/Qor_Parvo11Model.h"

// Parvo 11 model A: 4 universes, 13 buttons and 10 LEDs, and the keypad setting (uid 34).
class Qor_Parvo11A
    : public Qor_Parvo11Model<Qor_Parvo11A, Qor_Parvo11A_Firmware, 1006849, Qor_Parvo11::ModelA> {
public:
    // The front panel: "Next", "Previous", "Zone", "1" to "10", then "Led 1" to "Led 10"
    // (output style 1); the number keys (buttons 3 to 12) light LEDs 0 to 9.
    static constexpr uint32_t ButtonCount = 13;
    static const char* const buttonNames[ButtonCount];
    static constexpr uint32_t LedCount = 10;
    static constexpr int32_t LedOutputStyle = 1;
    static const char* const ledNames[LedCount];
    static const std::map<uint32_t, uint32_t> buttonOutputMap;

    Qor_Parvo11A();
    ~Qor_Parvo11A() override;

    void declareSettings() override;
    void getSettingValue(uint32_t uid, Qor_Variant& value) override;
    bool setSettingValue(uint32_t uid, const Qor_Variant& value) override;
    // The NSA list, then the three button conditions 16, 17 and 18.
    std::vector<uint16_t> getAvailableConditions() const override;

private:
    // The values of uid 34, rebuilt by every declareSettings.
    std::vector<Qor_Variant> _keypadModes;
};
