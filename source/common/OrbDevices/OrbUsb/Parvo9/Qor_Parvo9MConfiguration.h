#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "OrbDevices/Qor_OrbConfigurationHeader.h"
#include "OrbDevices/Qor_OrbDevice.h"

#pragma pack(push, 1)

// The 90-byte record of the Parvo 9B, 9M and 9S, little endian and packed. The library changes
// the identity, the first DMX timing and the start scene; the rest goes back as read.
struct Qor_Parvo9MConfiguration {
    Qor_OrbConfigurationHeader header;  // serial, product code, device word, name, password
    uint8_t summerDay;                  // 32
    uint8_t summerMonth;
    uint8_t winterDay;
    uint8_t winterMonth;
    Qor_OrbDevice::DMXConf dmx[3];  // 36, 44, 52; the model has one line
    uint32_t reserved60;
    int32_t timeZone;     // 64, minutes
    double latitude;      // 68
    double longitude;     // 76
    uint16_t startScene;  // 84, the position among the start-scene choices
    uint32_t unused86;    // 86

    // Device words replace the identity on write; the name is a placeholder of seven letters.
    static Qor_Parvo9MConfiguration defaults();
};

#pragma pack(pop)

static_assert(sizeof(Qor_Parvo9MConfiguration) == 90, "the record is 90 bytes on the wire");
static_assert(offsetof(Qor_Parvo9MConfiguration, latitude) == 68 &&
                  offsetof(Qor_Parvo9MConfiguration, startScene) == 84 &&
                  offsetof(Qor_Parvo9MConfiguration, unused86) == 86,
              "the record's fields sit where the device keeps them");

// The device picture of the Parvo 9A, 9B, 9C, 9M and 9S, read once per process.
std::string Qor_Parvo9MPicture();
