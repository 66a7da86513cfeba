#pragma once

#include <cstdint>

#include "OrbDevices/Qor_FirmwareChannelTable.h"

// The Parvo 9B's firmware holder: 1.22 of 2018-04-25 on every channel, and only 1.22
// accepted; OLD KEYS names a channel without an image. The images and their keys are
// provisioned data this build does not carry.
class Qor_Parvo9B_Firmware : public Qor_FirmwareChannelNames {
public:
    static constexpr uint32_t StableFirmwareVersion = 0x0122;
    static constexpr uint32_t TestingFirmwareVersion = 0x0122;
    static constexpr uint32_t FirmwareVersionMin = 0x0122;
    static constexpr uint32_t FirmwareVersionMax = 0x0122;

    static const Entry* entry(Qor_FirmwareChannel channel) {
        static const Entry entries[3] = {{0x0122, 0x5AE08624, 20128, nullptr, nullptr},
                                         {0x0122, 0x5AE08624, 20128, nullptr, nullptr},
                                         {0x0122, 0x5AE08624, 20128, nullptr, nullptr}};
        return Qor_FirmwareChannelTable<Qor_Parvo9B_Firmware>::at(entries, channel);
    }
};
