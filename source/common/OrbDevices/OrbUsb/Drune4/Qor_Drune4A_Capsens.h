#pragma once

#include "OrbDevices/OrbUsb/Services/Qor_CapsensImage.h"

// The Drune4A's touch-controller image, "Qor_Drune4A_Capsens.bin" of the firmware folder.
class Qor_Drune4A_Capsens : public Qor_CapsensImage<Qor_Drune4A_Capsens> {
public:
    static constexpr const char* FileName = "Qor_Drune4A_Capsens.bin";
};
