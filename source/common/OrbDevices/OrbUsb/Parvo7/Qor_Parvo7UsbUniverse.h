#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "Dmx/Qor_DmxTuning.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbPendleNxpDevice.h"

// A universe of a Parvo 7 on USB: one female XLR, its line timing tuned by an object the
// model makes on the first request (under the device mutex) and the universe keeps.
class Qor_Parvo7UsbUniverse : public Qor_OrbPendleNxpDevice::Qor_Parvo7UsbDmxUniverse {
public:
    // The model's tuning for a universe index and hardware buffer size; null when memory
    // is exhausted.
    using MakeTuning = Qor_DmxTuning* (*)(Qor_OrbUsbDevice* device, uint32_t index,
                                          uint16_t bufferSize);

    Qor_Parvo7UsbUniverse(const char* className, int index, Qor_OrbPendleNxpDevice* device,
                          const DongleInfo* info, MakeTuning make);
    ~Qor_Parvo7UsbUniverse() override;

    bool isDmxTuningSupported() const override { return true; }
    Qor_DmxTuning* getTuning() override;
    std::set<Qor_IoGender> getIoGenders() const override { return {IoGender_XlrFemale}; }

private:
    MakeTuning _make;
    std::unique_ptr<Qor_DmxTuning> _tuning;
};
