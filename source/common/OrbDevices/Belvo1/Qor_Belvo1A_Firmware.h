#pragma once

#include <cstdint>

#include "OrbDevices/Qor_FirmwareChannelTable.h"

// The Belvo1A's firmware holder, shared with its transition firmware and its bootloader:
// 1.01 of 2021-03-05 on every channel; OLD KEYS names a channel without an image. The
// images and their keys are provisioned data this build does not carry.
class Qor_Belvo1A_Firmware : public Qor_FirmwareChannelNames {
public:
    static constexpr uint32_t StableFirmwareVersion = 0x0101;
    static constexpr uint32_t TestingFirmwareVersion = 0x0101;
    static constexpr uint32_t FirmwareVersionMin = 0x0101;
    static constexpr uint32_t FirmwareVersionMax = 0x0101;
    static constexpr int64_t StableFirmwareDate = 0x6041F7F5;
    static constexpr uint32_t StableFirmwareSize = 32592;

    static const Entry* entry(Qor_FirmwareChannel channel) {
        static const Entry entries[3] = {
            {StableFirmwareVersion, StableFirmwareDate, StableFirmwareSize, nullptr, nullptr},
            {StableFirmwareVersion, StableFirmwareDate, StableFirmwareSize, nullptr, nullptr},
            {TestingFirmwareVersion, StableFirmwareDate, StableFirmwareSize, nullptr, nullptr}};
        return Qor_FirmwareChannelTable<Qor_Belvo1A_Firmware>::at(entries, channel);
    }
};
