#pragma once

#include "ObjectModel/Qor_SoftwareProfile.h"

// Partial policy of factory production tools: OrbUsb only, and every device is
// closed and dropped before an enumeration. The tools supply the other answers.
class Qor_ProductionSoftwareProfile : public Qor_SoftwareProfile {
public:
    bool enumerateCloseAllDevices() const override;
    bool getBusSupport(Qor_BusType busType) const override;
};
