#pragma once

#include "Tarnwick/FYXPrismType.h"
#include "Tarnwick/GenericController.h"
#include "Tarnwick/PairRule.h"

namespace Tarnwick {

// One prism function (prism, rotation, index): turns the prism, stops it, and
// sets the prism presets marked as default.
class PrismController : public GenericController {
public:
    using GenericController::GenericController;
    static const ControllerType::Ref& getClassType() { return ControllerType::CONTROLLER_PRISM(); }

    void leftRotation(int64_t speed, int64_t minValue, int64_t maxValue) {
        leftRotation(speed, minValue, maxValue, true);
    }
    void leftRotation(int64_t speed, int64_t minValue, int64_t maxValue, bool needToUpdate);
    void rightRotation(int64_t speed, int64_t minValue, int64_t maxValue) {
        rightRotation(speed, minValue, maxValue, true);
    }
    void rightRotation(int64_t speed, int64_t minValue, int64_t maxValue, bool needToUpdate);
    void noRotation() { noRotation(true); }
    void noRotation(bool needToUpdate);
    // The prism type selects nothing: the default prism presets are set.
    void setPrism(FYXPrismType type) { setPrism(type, true); }
    void setPrism(FYXPrismType type, bool needToUpdate);

    int64_t calculateValueOn16Bits(const PresetRef& preset, int64_t value) const;

private:
    void rotate(bool effectType, int64_t speed, bool needToUpdate);
    // The binding's channel currently stands in a preset of the binding's prism type.
    static bool onSamePrism(const PresetRef& binding);
    PairRule m_pair;
};

}  // namespace Tarnwick
