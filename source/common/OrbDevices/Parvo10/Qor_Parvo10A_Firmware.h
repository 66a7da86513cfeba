#pragma once

#include <cstdint>

#include "OrbDevices/Qor_FirmwareChannelTable.h"

// The Parvo 10A's firmware holder: 0x26 of 2021-03-15 on STABLE, BETA and TESTING, 0x25 on
// OLD KEYS, 104280 bytes each. The images and their keys are provisioned data this build
// does not carry.
class Qor_Parvo10A_Firmware : public Qor_FirmwareChannelNames {
public:
    static constexpr uint32_t StableFirmwareVersion = 0x26;
    static constexpr uint32_t TestingFirmwareVersion = 0x26;
    static constexpr uint32_t OldKeysFirmwareVersion = 0x25;
    static constexpr uint32_t FirmwareVersionMin = 0x26;
    static constexpr uint32_t FirmwareVersionMax = 0x26;

    // Channels 0 to 3; null for any other.
    static const Entry* entry(Qor_FirmwareChannel channel) {
        static const Entry entries[4] = {{0x26, 1615802397, 104280, nullptr, nullptr},
                                         {0x26, 1615802397, 104280, nullptr, nullptr},
                                         {0x26, 1615802397, 104280, nullptr, nullptr},
                                         {0x25, 1615800389, 104280, nullptr, nullptr}};
        return Qor_FirmwareChannelTable<Qor_Parvo10A_Firmware>::at(entries, channel);
    }
};
