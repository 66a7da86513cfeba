#pragma once

#include <cstdint>

// The start of every Orb configuration record, as the device stores it (little-endian).
#pragma pack(push, 1)
struct Qor_OrbConfigurationHeader {
    uint32_t serialNumber;
    uint32_t productCode;  // stored form: old bit mask, or the code with bit 31 set
    uint32_t headerWord;   // carried unchanged
    char name[10];         // zero-terminated only when shorter than 10
    char password[10];
};
#pragma pack(pop)

static_assert(sizeof(Qor_OrbConfigurationHeader) == 32, "the header is 32 bytes on the wire");
