#pragma once

#include "OrbDevices/OrbUsb/Services/Qor_DmxTuningOverUsb.h"

// An older-NXP USB port: MBB in milliseconds, the rest in ticks of the UART timer. Writes
// carry a one-byte data stage and are recorded without a stack check.
class Qor_DmxTuningPendle : public Qor_DmxTuningOverUsb {
public:
    Qor_DmxTuningPendle(Qor_OrbUsbDevice* device, uint32_t universeIndex, uint16_t channelsCount,
                        uint32_t ticksPerMicrosecond)
        : Qor_Object("Qor_DmxTuningPendle"),
          Qor_DmxTuningOverUsb(device, universeIndex, {true, false}, false, channelsCount),
          // A zero tick rate would divide by zero: one tick per microsecond at least.
          _ticksPerMicrosecond(ticksPerMicrosecond ? ticksPerMicrosecond : 1) {}

    uint32_t MBBIndexToMicroSec(uint16_t index) override { return index * 1000u; }
    uint32_t BreakIndexToMicroSec(uint16_t index) override { return index / _ticksPerMicrosecond; }
    uint32_t MABIndexToMicroSec(uint16_t index) override { return index / _ticksPerMicrosecond; }
    uint32_t MBSIndexToMicroSec(uint16_t index) override { return index / _ticksPerMicrosecond; }

private:
    uint32_t _ticksPerMicrosecond;
};
