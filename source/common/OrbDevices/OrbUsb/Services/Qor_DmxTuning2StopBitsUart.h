#pragma once

#include "OrbDevices/OrbUsb/Services/Qor_DmxTuningOverUsb.h"

// A USB port on a UART with two stop bits: every index is 10 µs; the channel count
// travels too.
class Qor_DmxTuning2StopBitsUart : public Qor_DmxTuningOverUsb {
public:
    Qor_DmxTuning2StopBitsUart(Qor_OrbUsbDevice* device, uint32_t universeIndex, bool modifiable,
                               uint16_t channelsCount);

    uint32_t MBBIndexToMicroSec(uint16_t index) override { return index * 10u; }
    uint32_t BreakIndexToMicroSec(uint16_t index) override { return index * 10u; }
    uint32_t MABIndexToMicroSec(uint16_t index) override { return index * 10u; }
    uint32_t MBSIndexToMicroSec(uint16_t index) override { return index * 10u; }
    bool readDmxChannelsCount(uint16_t& count) override { return pRead(Channels, count); }
    bool setChannelsCount(uint16_t count) override;
};
