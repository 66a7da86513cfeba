#pragma once

#include <cstddef>
#include <cstdint>

#include "OrbDevices/Qor_OrbDevice.h"

#pragma pack(push, 1)

// The Belvo1A console's 90-byte record (the transition firmware keeps the same bytes):
// little endian, packed. The library changes only the name, the starting scene and the
// DMX timing; every other field goes back to the device as it was read.
struct Qor_Belvo1AConfiguration {
    uint32_t serialNumber;          // 0
    uint32_t productCode;           // 4
    uint32_t deviceWord;            // 8, the device base's
    char name[10];                  // 12
    char password[10];              // 22
    uint8_t summerDay;              // 32
    uint8_t summerMonth;            // 33
    uint8_t winterDay;              // 34
    uint8_t winterMonth;            // 35
    Qor_OrbDevice::DMXConf dmx[3];  // 36, 44, 52
    uint32_t reserved;              // 60
    int32_t timeZone;               // 64, minutes
    double latitude;                // 68
    double longitude;               // 76
    uint16_t startingScene;         // 84
    int32_t powerUpIoMode;          // 86, Qor_DmxUniverse::Qor_IoMode

    static const Qor_Belvo1AConfiguration Default;
};

#pragma pack(pop)

static_assert(sizeof(Qor_Belvo1AConfiguration) == 90);
static_assert(offsetof(Qor_Belvo1AConfiguration, latitude) == 68);
static_assert(offsetof(Qor_Belvo1AConfiguration, powerUpIoMode) == 86);
