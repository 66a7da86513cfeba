#pragma once

#include <cstdint>

#include "OrbDevices/Qor_FirmwareChannelTable.h"

// The Parvo 9C's firmware holder: 1.11 of 2012-01-11 on every channel, firmware from 0.91 to
// 1.11 accepted; OLD KEYS names a channel without an image. The images and their keys are
// provisioned data this build does not carry.
class Qor_Parvo9C_Firmware : public Qor_FirmwareChannelNames {
public:
    static constexpr uint32_t StableFirmwareVersion = 0x0111;
    static constexpr uint32_t TestingFirmwareVersion = 0x0111;
    static constexpr uint32_t FirmwareVersionMin = 0x0091;
    static constexpr uint32_t FirmwareVersionMax = 0x0111;

    static const Entry* entry(Qor_FirmwareChannel channel) {
        static const Entry entries[3] = {{0x0111, 0x4F0D6379, 10064, nullptr, nullptr},
                                         {0x0111, 0x4F0D6379, 10064, nullptr, nullptr},
                                         {0x0111, 0x4F0D6379, 10064, nullptr, nullptr}};
        return Qor_FirmwareChannelTable<Qor_Parvo9C_Firmware>::at(entries, channel);
    }
};
