#pragma once

#include "OrbDevices/OrbUsb/Services/Qor_DmxTuningOverUsb.h"

// A USB port on a UART with three stop bits: 10 µs steps, and an odd MBS index adds 4 µs.
// The channel count never changes (a true flag only makes the first count read go through
// readDmxChannelsCount, which gives the stored one).
class Qor_DmxTuning3StopBitsUart : public Qor_DmxTuningOverUsb {
public:
    Qor_DmxTuning3StopBitsUart(Qor_OrbUsbDevice* device, uint32_t universeIndex, bool modifiable,
                               uint16_t channelsCount)
        : Qor_Object("Qor_DmxTuningV1"),
          Qor_DmxTuningOverUsb(device, universeIndex, {false, true}, modifiable, channelsCount) {}

    uint32_t MBBIndexToMicroSec(uint16_t index) override { return index * 10u; }
    uint32_t BreakIndexToMicroSec(uint16_t index) override { return index * 10u; }
    uint32_t MABIndexToMicroSec(uint16_t index) override { return index * 10u; }
    uint32_t MBSIndexToMicroSec(uint16_t index) override {
        return (index / 2u) * 10u + (index % 2u) * 4u;
    }
    bool canModifyChannelCount() override { return false; }
};
