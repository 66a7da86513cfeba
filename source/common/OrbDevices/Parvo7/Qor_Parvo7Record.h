#pragma once

#include <cstdint>

#include "OrbDevices/Qor_OrbConfigurationHeader.h"
#include "OrbDevices/Qor_OrbDevice.h"

// The first 96 bytes of every Parvo 7 record, the whole record of the Parvo 7A: identity,
// clock and the DMX timing of the three universes. Little-endian, doubles binary64.
#pragma pack(push, 1)
struct Qor_Parvo7Record {
    static constexpr uint32_t UniverseCount = 3;

    Qor_OrbConfigurationHeader header;  // serial, product, identity word, name, password
    uint16_t configurationWord;         // 32
    uint8_t reserved34[2];
    uint32_t transportValue;  // 36
    uint8_t summerDstDay;     // 40
    uint8_t summerDstMonth;
    uint8_t winterDstDay;
    uint8_t winterDstMonth;
    uint8_t reserved44[4];
    int32_t timeZone;  // 48, minutes
    uint8_t reserved52[4];
    double latitude;  // 56
    double longitude;
    Qor_OrbDevice::DMXConf dmx[UniverseCount];  // 72

    // The models' default: no serial, the name "Parvo_7B", no password, 25 March and
    // 30 October, -300 minutes, 40.75 and -73.95, every universe with the given timing.
    static Qor_Parvo7Record defaults(const Qor_OrbDevice::DMXConf& timing);
};
#pragma pack(pop)

static_assert(sizeof(Qor_Parvo7Record) == 96, "the Parvo 7A keeps 96 bytes");
