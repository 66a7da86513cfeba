#pragma once

#include <memory>
#include <vector>

#include "Tarnwick/FYXType.h"

namespace Tarnwick {

// The 64 preset types of fixture-library files; number 63 is not looked up.
class FYXPresetType : public FYXType {
public:
    using Ref = std::shared_ptr<const FYXPresetType>;

    FYXPresetType(int64_t value, ControllerType::Ref controllerType)
        : FYXType(value, std::move(controllerType)) {}

    // The preset type of that number among 0 to 62, else FYX_PR_UNDEF.
    static Ref getFYXPresetTypeFromInt(int64_t value);

    static const Ref& FYX_PR_UNDEF();
    static const Ref& FYX_PR_COLOR();
    static const Ref& FYX_PR_HALFCOLOR();
    static const Ref& FYX_PR_COLOR_ROT();
    static const Ref& FYX_PR_DIMMER();
    static const Ref& FYX_PR_DIMMER_FIX();
    static const Ref& FYX_PR_DIMMER_PULSE();
    static const Ref& FYX_PR_GOBO();
    static const Ref& FYX_PR_GOBO_ROT();
    static const Ref& FYX_PR_GOBO_INDEX();
    static const Ref& FYX_PR_GOBO_SHAKE();
    static const Ref& FYX_PR_GOBO_WHEEL_ROT();
    static const Ref& FYX_PR_IRIS();
    static const Ref& FYX_PR_IRIS_FIX();
    static const Ref& FYX_PR_IRIS_PULSE();
    static const Ref& FYX_PR_ZOOM();
    static const Ref& FYX_PR_ZOOM_FIX();
    static const Ref& FYX_PR_LAMP_ON();
    static const Ref& FYX_PR_LAMP_OFF();
    static const Ref& FYX_PR_SHUTTER_OPEN();
    static const Ref& FYX_PR_SHUTTER_CLOSED();
    static const Ref& FYX_PR_SHUTTER_STROB();
    static const Ref& FYX_PR_SHUTTER_FLASH();
    static const Ref& FYX_PR_BLACKOUT_MOVING();
    static const Ref& FYX_PR_FOCUS();
    static const Ref& FYX_PR_FOCUS_FIX();
    static const Ref& FYX_PR_FROST();
    static const Ref& FYX_PR_FROST_FIX();
    static const Ref& FYX_PR_SPEED();
    static const Ref& FYX_PR_SPEED_TRACKING();
    static const Ref& FYX_PR_SPEED_FIX();
    static const Ref& FYX_PR_PRISM();
    static const Ref& FYX_PR_PRISM_ROT();
    static const Ref& FYX_PR_PRISM_INDEX();
    static const Ref& FYX_PR_FILTER();
    static const Ref& FYX_PR_FILTER_FIX();
    static const Ref& FYX_PR_ROLLER_ROT();
    static const Ref& FYX_PR_SMOKE();
    static const Ref& FYX_PR_SMOKE_FIX();
    static const Ref& FYX_PR_FROST_PULSE();
    static const Ref& FYX_PR_ROT_OFF();
    static const Ref& FYX_PR_LAMP_RESET();
    static const Ref& FYX_PR_SHUTTER_STROB_OFF();
    static const Ref& FYX_PR_TRICOLOR();
    static const Ref& FYX_PR_QUADCOLOR();
    static const Ref& FYX_PR_COLOR_INDEX();
    static const Ref& FYX_PR_ANIMATION();
    static const Ref& FYX_PR_BLACKOUT_GOBOWHEEL();
    static const Ref& FYX_PR_BLACKOUT_COLORWHEEL();
    static const Ref& FYX_PR_BLACKOUT_WHEEL_CHANGING();
    static const Ref& FYX_PR_SHUTTER_STROB_GOBO();
    static const Ref& FYX_PR_BLADE_WHEEL_ROT();
    static const Ref& FYX_PR_BLADE_WHEEL_INDEX();
    static const Ref& FYX_PR_BLADE_MOVE_TOP();
    static const Ref& FYX_PR_BLADE_MOVE_RIGHT();
    static const Ref& FYX_PR_BLADE_MOVE_BOTTOM();
    static const Ref& FYX_PR_BLADE_MOVE_LEFT();
    static const Ref& FYX_PR_BLADE_ROT_TOP();
    static const Ref& FYX_PR_BLADE_ROT_RIGHT();
    static const Ref& FYX_PR_BLADE_ROT_LEFT();
    static const Ref& FYX_PR_BLADE_ROT_BOTTOM();
    static const Ref& FYX_PR_GOBO_BOUNCE();
    static const Ref& FYX_PR_ROLLER_TILT();
    static const Ref& FYX_PR_ROT_OFF_COLOR();

private:
    static const std::vector<Ref>& listType();
};

}  // namespace Tarnwick
