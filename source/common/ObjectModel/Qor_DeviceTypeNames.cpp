/*
 * Turns a device type id into its model name by indexing a fixed table, and builds a device uid
 * from that name and a serial. Both go through one bounds check, so an id outside the table cannot
 * read past it.
 */
#include "ObjectModel/Qor_DeviceTypeNames.h"

namespace {

// Indexed by the id. The quirks are deliberate: uids already stored by
// applications carry these exact texts.
const std::string _DevicesNames[Qor_DeviceType_Count] = {
    "Unknown",
    "PARVO1BIS-NOT SUPORTED",
    "PARVO2-NOT SUPORTED",
    "EK1",
    "PARVO4W-NOT SUPORTED",
    "PARVO5PROD-NOT SUPORTED",
    "PARVO5A",
    "PARVO5C",
    "PARVO6A",
    "PARVO6C",
    "PARVO6D",
    "PARVO7A_BL",
    "PARVO7A",
    "PARVO7B_BL",
    "PARVO7B",
    "not used",
    "not used",
    "PARVO8A_BL",
    "PARVO8A",
    "PARVO8C_BL",
    "PARVO8C",
    "PARVO9A",
    "PARVO9A_BL",
    "PARVO9B",
    "PARVO9B_BL",
    "PARVO9C",
    "PARVO9C_BL",
    "PARVO9D",
    "PARVO9D_BL",
    "DRUNE1A1K",
    "DRUNE1A1K_BL",
    "DRUNE1",
    "DRUNE1_BL",
    "DRUNE1B",
    "DRUNE1B_BL",
    "DRUNE2",
    "DRUNE2_BL",
    "DRUNE2B",
    "DRUNE2B_BL",
    "DRUNE2C",
    "DRUNE2C_BL",
    "DRUNE3",
    "DRUNE3_BL",
    "ART NET DEVICE",
    "BELVO1A_BL",
    "BELVO1A",
    "BELVO1A",
    "Dali Master",
    "DRUNE4A_BL",
    "DRUNE4A",
    "PARVO9S_BL",
    "PARVO9S",
    "PARVO9M_BL",
    "PARVO9M",
    "DRUNE5A_BL",
    "DRUNE5A",
    "PARVO10A_BL",
    "PARVO10A",
    "VARN1_BL",
    "VARN1",
    "PARVO11A_BL",
    "PARVO11A",
    "PARVO11B_BL",
    "PARVO11B",
    "PARVO11D_BL",
    "PARVO11D",
    "GRENDLEW1_BL",
    "GRENDLEW1",
    "VARN2_BL",
    "VARN2",
};

// Gives the look-up something lasting to return by reference for an id outside the table; a
// temporary would dangle.
const std::string _NoName;

}  // namespace

const std::string& Qor_DeviceTypeNames::getDeviceTypeNameForTypeId(Qor_DeviceTypeId id) {
    const int index = static_cast<int>(id);
    // The index is signed, so negative ids need their own test; the count itself is already one
    // past the last entry.
    if (index < 0 || index >= Qor_DeviceType_Count) return _NoName;
    return _DevicesNames[index];
}

std::string Qor_DeviceTypeNames::generateUID(Qor_DeviceTypeId id, unsigned serial) {
    // Index 3 with serial 42 gives "ORB:EK1:42"; an id outside the table still yields a uid,
    // "ORB::42".
    return "ORB:" + getDeviceTypeNameForTypeId(id) + ":" + std::to_string(serial);
}
