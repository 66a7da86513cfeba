#pragma once

#include <cstdint>

#include "OrbDevices/Qor_FirmwareChannelTable.h"

// The Parvo 8C's firmware holder: 1.08 of 2014-02-10 on every channel; OLD KEYS names a
// channel without an image. The images and their keys are provisioned data this build does
// not carry.
class Qor_Parvo8C_Firmware : public Qor_FirmwareChannelNames {
public:
    static constexpr uint32_t StableFirmwareVersion = 0x0108;
    static constexpr uint32_t FirmwareVersionMin = 0x0108;
    static constexpr uint32_t FirmwareVersionMax = 0x0108;

    static const Entry* entry(Qor_FirmwareChannel channel) {
        static const Entry entries[3] = {{0x0108, 0x52F8B545, 14868, nullptr, nullptr},
                                         {0x0108, 0x52F8B545, 14868, nullptr, nullptr},
                                         {0x0108, 0x52F8B545, 14868, nullptr, nullptr}};
        return Qor_FirmwareChannelTable<Qor_Parvo8C_Firmware>::at(entries, channel);
    }
};
