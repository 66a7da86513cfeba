#pragma once

#include "Tarnwick/GenericController.h"

namespace Tarnwick {

// The volume of a smoke or haze machine, through its smoke presets. Every
// machine starts switched off once its fixture is built.
class SmokeController : public GenericController {
public:
    using GenericController::GenericController;
    static const ControllerType::Ref& getClassType() {
        return ControllerType::CONTROLLER_SMOKE_CHANNELS();
    }

    void onParseFinished() override { smokeOff(true); }
    // The volume, limited to minValue..maxValue, mapped into each smoke
    // preset's DMX range.
    void smokeVolume(int64_t value, bool needToUpdate);
    // The start of each default smoke preset.
    void smokeOff(bool needToUpdate);

    int64_t getMinSmokeVolume() const { return mMinSmokeVolume; }
    int64_t getMaxSmokeVolume() const { return mMaxSmokeVolume; }

private:
    void writeVolume(const PresetRef& preset, double volume) const;

    int64_t mMinSmokeVolume = 0;
    int64_t mMaxSmokeVolume = 65025;
};

}  // namespace Tarnwick
