#pragma once

#include <cstdint>

#include "OrbDevices/Qor_OrbConfigurationHeader.h"
#include "OrbDevices/Qor_OrbDevice.h"

struct Qor_Drune4AConfiguration_V0_01;

// The Drune4A's record as firmware 144 and later keeps it (96 bytes, little-endian). The
// library reads the identity, the DMX timing and the panel block from 87; the clock and
// position fields are carried for the device.
#pragma pack(push, 1)
struct Qor_Drune4AConfiguration_V0_90 {
    Qor_OrbConfigurationHeader header;
    uint8_t summerDstDay;  // 32
    uint8_t summerDstMonth;
    uint8_t winterDstDay;
    uint8_t winterDstMonth;
    Qor_OrbDevice::DMXConf dmx[3];  // 36
    uint32_t deviceWord;            // 60, owned by the device
    int32_t timeZone;               // 64, minutes from UTC
    double latitude;                // 68
    double longitude;               // 76
    uint8_t reserved84[3];
    uint8_t centerButton;  // 87, a HandleRange value
    uint8_t colorDimmerZone;
    uint8_t resetColor;
    uint8_t resetDimmer;
    uint8_t resetSaturation;
    uint16_t sceneLedLevel;  // 92
    uint8_t ledFlags;        // 94: bit 0 live, bit 1 stand-alone
    uint8_t rgbWMode;        // 95

    Qor_Drune4AConfiguration_V0_90& operator=(const Qor_Drune4AConfiguration_V0_01& older);
};

// The older firmware's 618-byte record: the same first 96 bytes, the rest the device's own.
struct Qor_Drune4AConfiguration_V0_01 {
    Qor_Drune4AConfiguration_V0_90 current;
    uint8_t device[522];
};
#pragma pack(pop)

static_assert(sizeof(Qor_Drune4AConfiguration_V0_90) == 96 &&
                  sizeof(Qor_Drune4AConfiguration_V0_01) == 618,
              "the records are 96 and 618 bytes on the wire");

inline Qor_Drune4AConfiguration_V0_90& Qor_Drune4AConfiguration_V0_90::operator=(
    const Qor_Drune4AConfiguration_V0_01& older) {
    return *this = older.current;
}
