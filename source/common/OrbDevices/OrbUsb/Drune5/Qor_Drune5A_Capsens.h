#pragma once

#include "OrbDevices/OrbUsb/Services/Qor_CapsensImage.h"

// The touch-key controller's image of the Drune5A, "Qor_Drune5A_Capsens.bin" of the firmware
// folder.
class Qor_Drune5A_Capsens : public Qor_CapsensImage<Qor_Drune5A_Capsens> {
public:
    static constexpr const char* FileName = "Qor_Drune5A_Capsens.bin";
};
