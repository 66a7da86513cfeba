#pragma once

#include <cstdint>

#include "OrbDevices/Qor_FirmwareChannelTable.h"

// A panel's firmware holder: the stable and beta channels share one image, testing has its
// own; OLD KEYS names a channel without an image. Firmware from Min to Max is accepted. The
// images and their keys are provisioned data this build does not carry.
template <uint32_t Stable, uint32_t Testing, uint32_t Min, uint32_t Max, uint64_t StableDate,
          uint64_t TestingDate, uint32_t StableSize, uint32_t TestingSize>
class Qor_Drune2FirmwareSet : public Qor_FirmwareChannelNames {
public:
    static constexpr uint32_t StableFirmwareVersion = Stable;
    static constexpr uint32_t TestingFirmwareVersion = Testing;
    static constexpr uint32_t FirmwareVersionMin = Min;
    static constexpr uint32_t FirmwareVersionMax = Max;

    static const Entry* entry(Qor_FirmwareChannel channel) {
        static const Entry entries[3] = {{Stable, StableDate, StableSize, nullptr, nullptr},
                                         {Stable, StableDate, StableSize, nullptr, nullptr},
                                         {Testing, TestingDate, TestingSize, nullptr, nullptr}};
        return Qor_FirmwareChannelTable<Qor_Drune2FirmwareSet>::at(entries, channel);
    }
};

using Qor_Drune2A_Firmware =
    Qor_Drune2FirmwareSet<0x0111, 0x0112, 0x0111, 0x0112, 0x4FCE0558, 0x5297664C, 13052, 14248>;
using Qor_Drune2B_Firmware =
    Qor_Drune2FirmwareSet<0x0092, 0x0094, 0x0091, 0x0092, 0x53568578, 0x573DDC7D, 26196, 26840>;
using Qor_Drune2C_Firmware =
    Qor_Drune2FirmwareSet<0x0091, 0x0091, 0x0091, 0x0091, 0x535686B1, 0x535686B1, 23160, 23160>;
