#pragma once

#include <cstdint>

#include "OrbDevices/Qor_FirmwareChannelTable.h"

// The GrendleW1's firmware holder: 2.00 of 2021-03-04 on every channel; OLD KEYS names a
// channel without an image. The images and their keys are provisioned data this build does
// not carry.
class Qor_GrendleW1_Firmware : public Qor_FirmwareChannelNames {
public:
    static constexpr uint32_t StableFirmwareVersion = 0x0200;
    static constexpr uint32_t FirmwareVersionMin = 0x0200;
    static constexpr uint32_t FirmwareVersionMax = 0x0200;
    static constexpr int64_t StableFirmwareDate = 0x6040FDA2;
    static constexpr uint32_t StableFirmwareSize = 75064;

    static const Entry* entry(Qor_FirmwareChannel channel) {
        static const Entry entries[3] = {
            {StableFirmwareVersion, StableFirmwareDate, StableFirmwareSize, nullptr, nullptr},
            {StableFirmwareVersion, StableFirmwareDate, StableFirmwareSize, nullptr, nullptr},
            {StableFirmwareVersion, StableFirmwareDate, StableFirmwareSize, nullptr, nullptr}};
        return Qor_FirmwareChannelTable<Qor_GrendleW1_Firmware>::at(entries, channel);
    }
};

// The GrendleW1's bootloader: 2.00 of 2021-02-17, 0x7000 bytes as released; no image is
// carried, so none is written.
struct Qor_GrendleW1_BL_Firmware {
    static constexpr uint32_t StableFirmwareVersion = 0x0200;
    static constexpr int64_t StableFirmwareDate = 1613572972;
    static constexpr uint32_t StableFirmwareSize = 0x7000;
};
