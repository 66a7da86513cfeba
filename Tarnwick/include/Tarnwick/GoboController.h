#pragma once

#include "Tarnwick/GenericController.h"
#include "Tarnwick/PairRule.h"

namespace Tarnwick {

// One gobo wheel function (wheel, rotation, index, shake, bounce): turns the
// wheel left or right at a speed, stops it, and sets a preset's channels.
class GoboController : public GenericController {
public:
    using GenericController::GenericController;
    using GenericController::setValue;
    static const ControllerType::Ref& getClassType() { return ControllerType::CONTROLLER_GOBO(); }

    void leftRotation(int64_t speed, int64_t minValue, int64_t maxValue) {
        leftRotation(speed, minValue, maxValue, true);
    }
    void leftRotation(int64_t speed, int64_t minValue, int64_t maxValue, bool needToUpdate);
    void rightRotation(int64_t speed, int64_t minValue, int64_t maxValue) {
        rightRotation(speed, minValue, maxValue, true);
    }
    void rightRotation(int64_t speed, int64_t minValue, int64_t maxValue, bool needToUpdate);
    // Every preset on the same channel as `preset` gets the value's byte.
    void setValue(const PresetRef& preset, int64_t value, bool needToUpdate);
    // The speed mapped into the preset's range, held inside it.
    int64_t calculateValueRotation(const PresetRef& preset, int64_t value) const;
    void noRotation() { noRotation(true); }
    void noRotation(bool needToUpdate);

private:
    void rotate(bool effectType, int64_t speed, bool needToUpdate);
    PairRule m_pair;
};

}  // namespace Tarnwick
