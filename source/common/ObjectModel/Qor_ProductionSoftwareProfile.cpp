/*
 * Two stateless policy answers: a fixed yes, and one comparison of the bus type.
 */
#include "ObjectModel/Qor_ProductionSoftwareProfile.h"

bool Qor_ProductionSoftwareProfile::enumerateCloseAllDevices() const { return true; }

bool Qor_ProductionSoftwareProfile::getBusSupport(Qor_BusType busType) const {
    return busType == Qor_BusType_OrbUsb;
}
