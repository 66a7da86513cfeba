#pragma once

#include "Tarnwick/GenericController.h"

namespace Tarnwick {

// The shutter of a fixture: open, closed and strobe-off presets applied, and
// strobe speeds (minValue to maxValue × 255) mapped into the DMX range of the
// strobe and flash presets.
class ShutterController : public GenericController {
public:
    using GenericController::GenericController;
    static const ControllerType::Ref& getClassType() {
        return ControllerType::CONTROLLER_SHUTTER_CHANNELS();
    }

    void open() { open(true, false); }
    virtual void open(bool needToUpdate, bool full);
    void close() { close(true); }
    virtual void close(bool needToUpdate);
    void strobe(int64_t strobeSpeed) { strobe(strobeSpeed, true); }
    virtual void strobe(int64_t strobeSpeed, bool needToUpdate);
    void flashStrobe(int64_t strobeSpeed) { flashStrobe(strobeSpeed, true); }
    void flashStrobe(int64_t strobeSpeed, bool needToUpdate);

    int64_t getMaxDmxValueStrobe() const { return maxDmxValueStrobe; }
    int64_t getMinDmxValueStrobe() const { return minDmxValueStrobe; }

protected:
    void setMinMaxDmxValue(const PresetRef& binding);
    // Writes the speed mapped into the preset's range, held inside it.
    void calculateValue(const PresetRef& binding, int64_t strobeSpeed);

private:
    // Strobe or flash presets first, in pairs for a 16-bit channel; a pass
    // over the other kind writes them too.
    void mapSpeed(const FYXPresetType::Ref& lead, const FYXPresetType::Ref& other, bool stopAll,
                  int64_t strobeSpeed, bool needToUpdate);

    int64_t maxDmxValueStrobe = 0;
    int64_t minDmxValueStrobe = 0;
    bool msbOrLsbDone = false;
    bool hasMSBOrLSB = false;
};

}  // namespace Tarnwick
