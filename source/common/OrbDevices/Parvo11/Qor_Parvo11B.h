#pragma once

#include <cstdint>

#include "OrbDevices/Parvo11/Qor_Parvo11B_Firmware.h"
#include "OrbDevices/Parvo11/Qor_Parvo11Model.h"

// Parvo 11 model B: 4 universes, the buttons "Next", "Previous" and "Zone", no keypad.
class Qor_Parvo11B
    : public Qor_Parvo11Model<Qor_Parvo11B, Qor_Parvo11B_Firmware, 1006999, Qor_Parvo11::ModelB> {
public:
    static constexpr uint32_t ButtonCount = 3;
    static const char* const buttonNames[ButtonCount];
};
