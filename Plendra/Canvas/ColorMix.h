#pragma once

#include <memory>
#include <vector>

#include "Canvas/RgbaColor.h"
#include "Tarnwick/FYXChannelType.h"

namespace Plendra {

class ColorMixingViewModel;

// One colour step: nine channel values on a 0..255 scale, its place among the
// steps and the channel types it was composed for.
struct ColorMix {
    // Shared and never changed: a colour record is copied per fixture and frame.
    using ChannelTypes = std::shared_ptr<const std::vector<Tarnwick::FYXChannelType::Ref>>;

    ChannelTypes allFYXChannelTypes;
    double red = 0;
    double green = 0;
    double blue = 0;
    double white = 0;
    double coldWhite = 0;
    double warmWhite = 0;
    double amber = 0;
    double colorTemperature = 0;
    double dimmer = 0;
    double position = 0;
    double index = 0;

    // Channel values, place and the channel types' contents.
    bool operator==(const ColorMix& other) const;

    // The red channel type three times: what every composed mix carries.
    static const ChannelTypes& redTypes();
    static ColorMix rgb(double red, double green, double blue, double dimmer = 255);

    void clampNegativeValues();
    RgbaColor uiColor(const ColorMixingViewModel& model) const;
};

}  // namespace Plendra
