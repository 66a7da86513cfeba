#include "Canvas/ColorMix.h"

#include <algorithm>
#include <cmath>

#include "Canvas/ColorMixingViewModel.h"

namespace Plendra {

namespace {

// A channel level as a 0..1 fraction; not-a-number counts as 0.
double unit(double value) {
    if (!(value > 0)) return 0;
    return std::min(value, 255.0) / 255.0;
}

// The colour with its HSB brightness multiplied by a factor: hue and
// saturation stay, so every part scales alike.
RgbaColor scaledBrightness(const RgbaColor& c, double factor) {
    return {c.red * factor, c.green * factor, c.blue * factor, 1};
}

}  // namespace

std::vector<Tarnwick::FYXChannelType::Ref> ColorMix::redTypes() {
    const auto& red = Tarnwick::FYXChannelType::FYX_CH_RED();
    return {red, red, red};
}

ColorMix ColorMix::rgb(double red, double green, double blue, double dimmer) {
    ColorMix mix;
    mix.allFYXChannelTypes = redTypes();
    mix.red = red;
    mix.green = green;
    mix.blue = blue;
    mix.dimmer = dimmer;
    return mix;
}

void ColorMix::clampNegativeValues() {
    for (double* value :
         {&red, &green, &blue, &white, &coldWhite, &warmWhite, &amber, &colorTemperature, &dimmer})
        if (*value < 0) *value = 0;
}

RgbaColor ColorMix::uiColor(const ColorMixingViewModel& model) const {
    double level = unit(dimmer);
    double w = std::isnan(white) ? 0 : white;
    RgbaColor result{unit(red + w) * level, unit(green + w) * level, unit(blue + w) * level, 1};
    auto add = [&result](const RgbaColor& reference, double channel) {
        RgbaColor tint = scaledBrightness(reference, unit(channel));
        result.red = std::min(1.0, result.red + tint.red);
        result.green = std::min(1.0, result.green + tint.green);
        result.blue = std::min(1.0, result.blue + tint.blue);
    };
    add(model.amber, amber);
    add(model.warmWhite, warmWhite);
    add(model.coldWhite, coldWhite);
    return result;
}

}  // namespace Plendra
