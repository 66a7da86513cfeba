#pragma once

#include "Tarnwick/GenericController.h"

namespace Tarnwick {

// The light level of a fixture, written into the DMX ranges of its dimmer
// presets; 16-bit dimmers take the coarse and the fine byte. The fixture
// makes it with a maximum of 254.
class DimmerController : public GenericController {
public:
    using GenericController::GenericController;

    virtual void setDimmer(int64_t value, bool needToUpdate, bool lock) {
        applyDimmer(value, needToUpdate, lock);
    }
    virtual int64_t getDimmer() const { return getValueController(); }
    // Told by a virtual shutter when it strobes or stops.
    virtual void isStrobe(bool) {}
    // Writes the dimmer presets; the level is not stored.
    virtual void applyDimmer(int64_t value, bool needToUpdate, bool lock);
};

}  // namespace Tarnwick
