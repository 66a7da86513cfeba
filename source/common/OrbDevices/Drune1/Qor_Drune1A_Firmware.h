#pragma once

#include <cstdint>

#include "OrbDevices/Drune1/Qor_Drune1FirmwareNames.h"
#include "OrbDevices/Qor_FirmwareChannelTable.h"

// 1.21 on every channel; the maximum below the minimum as the device firmware has it.
class Qor_Drune1A_Firmware : public Qor_Drune1FirmwareNames {
public:
    using Entry = Qor_FirmwareChannelEntry;
    static constexpr uint32_t StableFirmwareVersion = 0x0121;
    static constexpr uint32_t FirmwareVersionMin = 0x0121;
    static constexpr uint32_t FirmwareVersionMax = 0x0119;
    static const Entry* entry(Qor_FirmwareChannel channel) {
        static const Entry entries[3] = {{0x0121, 1494398627, 99352, nullptr, nullptr},
                                         {0x0121, 1494398627, 99352, nullptr, nullptr},
                                         {0x0121, 1492682594, 99376, nullptr, nullptr}};
        return Qor_FirmwareChannelTable<Qor_Drune1A_Firmware>::at(entries, channel);
    }
};
