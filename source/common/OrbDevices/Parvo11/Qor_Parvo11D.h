#pragma once

#include <cstdint>

#include "OrbDevices/Parvo11/Qor_Parvo11D_Firmware.h"
#include "OrbDevices/Parvo11/Qor_Parvo11Model.h"

// Parvo 11 model D: 8 universes, the buttons "Next", "Previous" and "Zone", no keypad.
class Qor_Parvo11D
    : public Qor_Parvo11Model<Qor_Parvo11D, Qor_Parvo11D_Firmware, 1000999, Qor_Parvo11::ModelD> {
public:
    static constexpr uint32_t ButtonCount = 3;
    static const char* const buttonNames[ButtonCount];
};
