#pragma once

#include "Tarnwick/PairRule.h"
#include "Tarnwick/PanTiltController.h"

namespace Tarnwick {

// The rollers of a scanner: a 16-bit position on the Y channels, rotation
// values mapped into the rotation presets, and rotation switched off.
class RollerController : public PanTiltController {
public:
    using GenericController::setValue;
    using PanTiltController::PanTiltController;
    static const ControllerType::Ref& getClassType() {
        return ControllerType::CONTROLLER_ROLLER_CHANNELS();
    }

    void setRollerPan(int64_t value, bool needToUpdate) override;
    void setRoller(int64_t value, bool needToUpdate) override;
    // Every preset on a channel named like `preset`'s gets the value's byte.
    void setValue(const PresetRef& preset, int64_t value, bool needToUpdate);
    // The value mapped into the preset's range, held inside it.
    int64_t calculateValueRotation(const PresetRef& preset, int64_t value) const;
    void noRotation() { noRotation(true); }
    void noRotation(bool needToUpdate);

private:
    PairRule m_pair;
};

}  // namespace Tarnwick
