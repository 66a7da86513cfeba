#pragma once

#include <cstdint>

#include "OrbDevices/Qor_FirmwareChannelTable.h"

// The Drune3A's firmware holder: stable 2.27, beta 2.29 and testing 3.00; updatable from
// 1.13 on. The images and their keys are provisioned data this build does not carry.
class Qor_Drune3A_Firmware : public Qor_FirmwareChannelNames {
public:
    static constexpr uint32_t StableFirmwareVersion = 0x0227;
    static constexpr uint32_t FirmwareVersionMin = 0x0113;
    static constexpr uint32_t FirmwareVersionMax = 0x0300;

    // Channels 0 to 2; null for any other.
    static const Entry* entry(Qor_FirmwareChannel channel) {
        static const Entry entries[3] = {{0x0227, 1612164715, 468888, nullptr, nullptr},
                                         {0x0229, 1623686662, 471040, nullptr, nullptr},
                                         {0x0300, 1593691851, 474668, nullptr, nullptr}};
        return Qor_FirmwareChannelTable<Qor_Drune3A_Firmware>::at(entries, channel);
    }
};
