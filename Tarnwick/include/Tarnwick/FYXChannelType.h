#pragma once

#include <memory>
#include <vector>

#include "Tarnwick/FYXType.h"

namespace Tarnwick {

// The 41 channel types of fixture-library files.
class FYXChannelType : public FYXType {
public:
    using Ref = std::shared_ptr<const FYXChannelType>;

    FYXChannelType(int64_t value, ControllerType::Ref controllerType)
        : FYXType(value, std::move(controllerType)) {}

    // The channel type of that number, or nothing.
    static Ref getFYXChannelTypeFromInt(int64_t value);

    static const Ref& FYX_CH_UNDEF();
    static const Ref& FYX_CH_PAN();
    static const Ref& FYX_CH_TILT();
    static const Ref& FYX_CH_ROLLER_X();
    static const Ref& FYX_CH_ROLLER_Y();
    static const Ref& FYX_CH_COLOR();
    static const Ref& FYX_CH_COLOR_ROT();
    static const Ref& FYX_CH_DIMMER();
    static const Ref& FYX_CH_GOBO();
    static const Ref& FYX_CH_GOBO_ROT();
    static const Ref& FYX_CH_GOBO_INDEX();
    static const Ref& FYX_CH_GOBO_SHAKE();
    static const Ref& FYX_CH_GOBO_WHEEL_ROT();
    static const Ref& FYX_CH_IRIS();
    static const Ref& FYX_CH_ZOOM();
    static const Ref& FYX_CH_SHUTTER();
    static const Ref& FYX_CH_FOCUS();
    static const Ref& FYX_CH_FROST();
    static const Ref& FYX_CH_SPEED();
    static const Ref& FYX_CH_PRISM();
    static const Ref& FYX_CH_PRISM_ROT();
    static const Ref& FYX_CH_PRISM_INDEX();
    static const Ref& FYX_CH_LAMP();
    static const Ref& FYX_CH_FILTER();
    static const Ref& FYX_CH_SMOKE();
    static const Ref& FYX_CH_RED();
    static const Ref& FYX_CH_GREEN();
    static const Ref& FYX_CH_BLUE();
    static const Ref& FYX_CH_CYAN();
    static const Ref& FYX_CH_MAGENTA();
    static const Ref& FYX_CH_YELLOW();
    static const Ref& FYX_CH_WHITE();
    static const Ref& FYX_CH_GOBO_BOUNCE();
    static const Ref& FYX_CH_BLADE_WHEEL();
    static const Ref& FYX_CH_BLADE_ROT();
    static const Ref& FYX_CH_BLADE_MOVE();
    static const Ref& FYX_CH_ANIMATION_WHEEL();
    static const Ref& FYX_CH_HUE();
    static const Ref& FYX_CH_SAT();
    static const Ref& FYX_CH_BRIGHT();
    static const Ref& FYX_VIRTUAL_STROBE();

private:
    static const std::vector<Ref>& listType();
};

}  // namespace Tarnwick
