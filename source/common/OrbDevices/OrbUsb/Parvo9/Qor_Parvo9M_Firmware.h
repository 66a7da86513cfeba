#pragma once

#include <cstdint>

#include "OrbDevices/Qor_FirmwareChannelTable.h"

// The firmware holder of the Parvo 9M and 9S: 1.01 on every channel, 1.01 the only firmware
// accepted, the model's release date and image size; OLD KEYS names a channel without an
// image. The images and their keys are provisioned data this build does not carry.
template <uint64_t Date, uint32_t Size>
class Qor_Parvo9MFirmwareHolder : public Qor_FirmwareChannelNames {
public:
    static constexpr uint32_t StableFirmwareVersion = 0x0101;
    static constexpr uint32_t TestingFirmwareVersion = 0x0101;
    static constexpr uint32_t FirmwareVersionMin = 0x0101;
    static constexpr uint32_t FirmwareVersionMax = StableFirmwareVersion;

    static const Entry* entry(Qor_FirmwareChannel channel) {
        static const Entry entries[3] = {{StableFirmwareVersion, Date, Size, nullptr, nullptr},
                                         {StableFirmwareVersion, Date, Size, nullptr, nullptr},
                                         {TestingFirmwareVersion, Date, Size, nullptr, nullptr}};
        return Qor_FirmwareChannelTable<Qor_Parvo9MFirmwareHolder>::at(entries, channel);
    }
};

// 2021-03-23 11:00:00 UTC, 34932 bytes.
using Qor_Parvo9M_Firmware = Qor_Parvo9MFirmwareHolder<1616497200, 34932>;
