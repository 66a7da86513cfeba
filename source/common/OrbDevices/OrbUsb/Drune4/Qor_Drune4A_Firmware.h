#pragma once

#include <cstdint>

#include "OrbDevices/Qor_FirmwareChannelTable.h"

// The Drune4A's firmware holder: 150 on the stable and testing channels, 149 on beta;
// OLD KEYS names a channel without an image. Firmware from 2 to 150 is accepted. The
// images and their keys are provisioned data this build does not carry.
class Qor_Drune4A_Firmware {
public:
    using Entry = Qor_FirmwareChannelEntry;
    static constexpr uint32_t StableFirmwareVersion = 150;
    static constexpr uint32_t TestingFirmwareVersion = 150;
    static constexpr uint32_t BetaFirmwareVersion = 149;
    static constexpr uint32_t FirmwareVersionMin = 2;
    static constexpr uint32_t FirmwareVersionMax = 150;
    static constexpr uint64_t StableFirmwareDate = 0x5B7A9A6F;
    static constexpr uint64_t BetaFirmwareDate = 0x59CE0CA7;
    static constexpr uint32_t StableFirmwareSize = 40028;
    static constexpr uint32_t BetaFirmwareSize = 37980;
    static constexpr const char* channelsNames[4] = {"STABLE", "BETA", "TESTING", "OLD KEYS"};

    static const Entry* entry(Qor_FirmwareChannel channel) {
        static const Entry entries[3] = {
            {StableFirmwareVersion, StableFirmwareDate, StableFirmwareSize, nullptr, nullptr},
            {BetaFirmwareVersion, BetaFirmwareDate, BetaFirmwareSize, nullptr, nullptr},
            {TestingFirmwareVersion, StableFirmwareDate, StableFirmwareSize, nullptr, nullptr}};
        return Qor_FirmwareChannelTable<Qor_Drune4A_Firmware>::at(entries, channel);
    }
    static const char* channelName(Qor_FirmwareChannel channel) {
        const int32_t index = static_cast<int32_t>(channel);
        return index >= 0 && index < 4 ? channelsNames[index] : "";
    }
};
