#pragma once

#include "ObjectModel/Qor_StandardSoftwareProfile.h"

// The standard policy restricted to the OrbUsb bus.
class Qor_Hobrin2Profile : public Qor_StandardSoftwareProfile {
public:
    bool getBusSupport(Qor_BusType busType) const override;
};
