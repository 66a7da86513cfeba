#pragma once

#include <cstdint>

#include "OrbDevices/Qor_FirmwareChannelTable.h"

// The Parvo 7B's firmware holder: 1.24 on every channel, the stable image of 2019-09-25,
// beta and testing of 2018-12-13; OLD KEYS names a channel without an image. The images
// and their keys are provisioned data this build does not carry.
class Qor_Parvo7B_Firmware : public Qor_FirmwareChannelNames {
public:
    static constexpr uint32_t StableFirmwareVersion = 0x0124;
    static constexpr uint32_t FirmwareVersionMin = 0x0124;
    static constexpr uint32_t FirmwareVersionMax = 0x0124;

    // Channels 0 to 2; null for any other (OLD KEYS has no image here).
    static const Entry* entry(Qor_FirmwareChannel channel) {
        static const Entry entries[3] = {{0x0124, 1569397132, 82060, nullptr, nullptr},
                                         {0x0124, 1544699583, 82100, nullptr, nullptr},
                                         {0x0124, 1544699583, 82100, nullptr, nullptr}};
        return Qor_FirmwareChannelTable<Qor_Parvo7B_Firmware>::at(entries, channel);
    }
};
