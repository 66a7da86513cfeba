#pragma once

#include <cstdint>

#include "Dmx/Qor_DmxUniverse.h"

class Qor_OrbDevice;

// Base of the maker's universes: the test every transport runs before it sends a frame.
class Qor_OrbDmxUniverse : public Qor_DmxUniverse {
public:
    Qor_OrbDmxUniverse(const DongleInfo* info, Qor_OrbDevice* device, uint32_t universe,
                       bool channelCountTuning);
    Qor_OrbDmxUniverse(const DongleInfo& info, Qor_OrbDevice* device, uint32_t universe,
                       bool channelCountTuning);

    // Error 24 unless the device is in DMX mode and this universe is an output; the frame
    // size is then the channel count.
    bool preDmxSend(uint32_t& frameSize);
    Qor_OrbDevice* getOrbDevice() const { return _orbDevice; }

private:
    Qor_OrbDevice* _orbDevice;
};
