#pragma once

#include <cstdint>

#include "OrbDevices/Qor_FirmwareChannelTable.h"

// The Parvo 9A's firmware holder: 1.11 of 2012-10-12 as stable and beta, 1.11 of 2017-11-08
// as testing; OLD KEYS names a channel without an image. Only 1.11 itself is accepted: an
// older firmware is too old, a newer one too recent. The images and their keys are
// provisioned data this build does not carry.
class Qor_Parvo9A_Firmware : public Qor_FirmwareChannelNames {
public:
    static constexpr uint32_t StableFirmwareVersion = 0x0111;
    static constexpr uint32_t TestingFirmwareVersion = 0x0111;

    // The oldest accepted firmware is the library's own: a range starting above the newest
    // would call older firmware too recent.
    static constexpr uint32_t FirmwareVersionMin = 0x0111;
    static constexpr uint32_t FirmwareVersionMax = 0x0111;

    static const Entry* entry(Qor_FirmwareChannel channel) {
        static const Entry entries[3] = {{0x0111, 0x5077E823, 12120, nullptr, nullptr},
                                         {0x0111, 0x5077E823, 12120, nullptr, nullptr},
                                         {0x0111, 0x5A0314F0, 14444, nullptr, nullptr}};
        return Qor_FirmwareChannelTable<Qor_Parvo9A_Firmware>::at(entries, channel);
    }
};
