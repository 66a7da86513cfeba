#pragma once

#include <cstdint>

#include "OrbDevices/Qor_FirmwareChannelTable.h"

// The Parvo 8A's firmware holder: 1.12 of 2019-05-14 as stable and testing, 1.10 of
// 2016-10-11 as beta, firmware from 1.09 to 1.12 accepted; OLD KEYS names a channel without
// an image. The images and their keys are provisioned data this build does not carry.
class Qor_Parvo8A_Firmware : public Qor_FirmwareChannelNames {
public:
    static constexpr uint32_t StableFirmwareVersion = 0x0112;
    static constexpr uint32_t BetaFirmwareVersion = 0x0110;
    static constexpr uint32_t TestingFirmwareVersion = 0x0112;
    static constexpr uint32_t FirmwareVersionMin = 0x0109;
    static constexpr uint32_t FirmwareVersionMax = 0x0112;

    static const Entry* entry(Qor_FirmwareChannel channel) {
        static const Entry entries[3] = {{0x0112, 0x5CDAE368, 30084, nullptr, nullptr},
                                         {0x0110, 0x57FCB255, 29908, nullptr, nullptr},
                                         {0x0112, 0x5CDAE368, 30084, nullptr, nullptr}};
        return Qor_FirmwareChannelTable<Qor_Parvo8A_Firmware>::at(entries, channel);
    }
};
