#pragma once

#include <cstring>
#include <string>
#include <vector>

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

// An outside record into `copy`: at least the record's size (28 otherwise) and this device's
// own (31 otherwise).
template <typename Record>
bool Qor_readOwnRecord(const Qor_OrbDevice& device, const std::vector<uint8_t>& bytes,
                       Record& copy) {
    if (bytes.size() < sizeof(Record)) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "configuration record shorter than " +
                                                     std::to_string(sizeof(Record)) + " bytes");
        return false;
    }
    std::memcpy(&copy, bytes.data(), sizeof copy);
    return Qor_isOwnRecord(device, copy.header);
}
