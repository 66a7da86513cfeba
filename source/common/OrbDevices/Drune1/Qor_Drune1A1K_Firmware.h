#pragma once

#include <cstdint>

#include "OrbDevices/Drune1/Qor_Drune1FirmwareNames.h"
#include "OrbDevices/Qor_FirmwareChannelTable.h"

// 1.19 on every channel, built 2013-07-12; a plain image without key.
class Qor_Drune1A1K_Firmware : public Qor_Drune1FirmwareNames {
public:
    using Entry = Qor_FirmwareChannelEntry;
    static constexpr uint32_t StableFirmwareVersion = 0x0119;
    static constexpr uint32_t FirmwareVersionMin = 0x0119;
    static constexpr uint32_t FirmwareVersionMax = 0x0119;
    static const Entry* entry(Qor_FirmwareChannel channel) {
        static const Entry entries[3] = {{0x0119, 0x51DFD337, 69784, nullptr, nullptr},
                                         {0x0119, 0x51DFD337, 69784, nullptr, nullptr},
                                         {0x0119, 0x51DFD337, 69784, nullptr, nullptr}};
        return Qor_FirmwareChannelTable<Qor_Drune1A1K_Firmware>::at(entries, channel);
    }
};
