#pragma once

#include <cstdint>

#include "OrbDevices/Qor_FirmwareChannelTable.h"

// The Drune5A's firmware holder: stable 0.24, beta 0.23 and testing 1.00; updatable from
// 0.02 on. The images and their keys are provisioned data this build does not carry.
class Qor_Drune5A_Firmware : public Qor_FirmwareChannelNames {
public:
    static constexpr uint32_t StableFirmwareVersion = 0x0024;
    static constexpr uint32_t FirmwareVersionMin = 0x0002;
    static constexpr uint32_t FirmwareVersionMax = 0x0100;

    // Channels 0 to 2; null for any other.
    static const Entry* entry(Qor_FirmwareChannel channel) {
        static const Entry entries[3] = {{0x0024, 1604421451, 125448, nullptr, nullptr},
                                         {0x0023, 1600359053, 125480, nullptr, nullptr},
                                         {0x0100, 1593681824, 129788, nullptr, nullptr}};
        return Qor_FirmwareChannelTable<Qor_Drune5A_Firmware>::at(entries, channel);
    }
};
