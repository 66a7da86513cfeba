#pragma once

#include <string>

#include "OrbDevices/Qor_OrbConfigurationHeader.h"
#include "OrbDevices/Qor_OrbDevice.h"

// Whether an outside record may be loaded into the device: loading takes the record's
// identity, so the check a later write makes could no longer tell another device's record
// from this one's; it is made here (31 for another device's record).
inline bool Qor_isOwnRecord(const Qor_OrbDevice& device, const Qor_OrbConfigurationHeader& header) {
    if (!device.isSerialNumberValid()) return true;
    if (header.serialNumber == device.getSerialNumber() &&
        header.productCode == device.getHwProductCode())
        return true;
    QOR_SET_ERROR(Qor_Error_OperationNotPermitted, "Configuration record of another device");
    return false;
}
