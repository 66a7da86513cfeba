#pragma once

#include <string>

#include "ObjectModel/Qor_DeviceTypeId.h"

// The fixed model name of every device type id. The names are part of every
// device uid ("ORB:" name ":" serial) and so must never change. The generic
// device's own name look-ups forward here.
class Qor_DeviceTypeNames {
public:
    // The table entry of the id, valid for the library's whole life. An id the
    // table has no entry for gives an empty text rather than reading past it.
    static const std::string& getDeviceTypeNameForTypeId(Qor_DeviceTypeId id);
    // "ORB:", the model name, ":" and the serial in decimal.
    static std::string generateUID(Qor_DeviceTypeId id, unsigned serial);
};
