#pragma once

#include <cstdint>

#include "OrbDevices/Qor_FirmwareChannelTable.h"

// The Parvo 7A's firmware holder: 1.20 of 2014-01-28 on the stable and beta channels, 1.24
// of 2017-05-24 on testing; OLD KEYS names a channel without an image. The bootloader takes
// plain images, so no channel has a key; the images are provisioned data this build does not
// carry.
class Qor_Parvo7A_Firmware : public Qor_FirmwareChannelNames {
public:
    static constexpr uint32_t StableFirmwareVersion = 0x0120;
    static constexpr uint32_t FirmwareVersionMin = 0x0120;
    static constexpr uint32_t FirmwareVersionMax = 0x0121;

    // Channels 0 to 2; null for any other.
    static const Entry* entry(Qor_FirmwareChannel channel) {
        static const Entry entries[3] = {{0x0120, 1390898263, 79116, nullptr, nullptr},
                                         {0x0120, 1390898263, 79116, nullptr, nullptr},
                                         {0x0124, 1495607464, 72192, nullptr, nullptr}};
        return Qor_FirmwareChannelTable<Qor_Parvo7A_Firmware>::at(entries, channel);
    }
};
