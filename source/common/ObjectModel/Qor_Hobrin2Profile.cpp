/*
 * Compares for equality with one bus type, so any other value, even one outside the enum, gives
 * false.
 */
#include "ObjectModel/Qor_Hobrin2Profile.h"

bool Qor_Hobrin2Profile::getBusSupport(Qor_BusType busType) const {
    return busType == Qor_BusType_OrbUsb;
}
