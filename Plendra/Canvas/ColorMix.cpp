/*
 * Compares, builds and clamps colour steps and turns one into a colour for the screen. Channel
 * levels stay on the 0..255 scale until uiColor passes them through unit, which brings them to
 * 0..1. Mixes made by rgb share one channel type list, so copying a mix copies a pointer and not
 * the list.
 */
#include "Canvas/ColorMix.h"

#include <algorithm>
#include <cmath>

#include "Canvas/ColorMixingViewModel.h"

namespace Plendra {

namespace {

// A channel level as a 0..1 fraction; not-a-number counts as 0.
double unit(double value) {
    // NaN fails every comparison, so the negated test catches it along with zero and negatives;
    // value <= 0 would let it through.
    if (!(value > 0)) return 0;
    return std::min(value, 255.0) / 255.0;
}

// The colour with its HSB brightness multiplied by a factor: hue and
// saturation stay, so every part scales alike.
RgbaColor scaledBrightness(const RgbaColor& c, double factor) {
    return {c.red * factor, c.green * factor, c.blue * factor, 1};
}

}  // namespace

const ColorMix::ChannelTypes& ColorMix::redTypes() {
    static const ChannelTypes types = [] {
        const auto& red = Tarnwick::FYXChannelType::FYX_CH_RED();
        return std::make_shared<const std::vector<Tarnwick::FYXChannelType::Ref>>(
            std::vector<Tarnwick::FYXChannelType::Ref>{red, red, red});
    }();
    return types;
}

bool ColorMix::operator==(const ColorMix& o) const {
    // A missing list compares equal to an empty one.
    static const std::vector<Tarnwick::FYXChannelType::Ref> none;
    const auto& mine = allFYXChannelTypes ? *allFYXChannelTypes : none;
    const auto& theirs = o.allFYXChannelTypes ? *o.allFYXChannelTypes : none;
    return mine == theirs && red == o.red && green == o.green && blue == o.blue &&
           white == o.white && coldWhite == o.coldWhite && warmWhite == o.warmWhite &&
           amber == o.amber && colorTemperature == o.colorTemperature && dimmer == o.dimmer &&
           position == o.position && index == o.index;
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

// Position and index are left alone, and so are values above 255. A NaN is not below 0 and stays.
void ColorMix::clampNegativeValues() {
    for (double* value :
         {&red, &green, &blue, &white, &coldWhite, &warmWhite, &amber, &colorTemperature, &dimmer})
        if (*value < 0) *value = 0;
}

RgbaColor ColorMix::uiColor(const ColorMixingViewModel& model) const {
    double level = unit(dimmer);
    // White is added to all three parts, so a NaN here would turn all of them to 0. With red 100
    // and white 200 the red sum of 300 is capped to 1, while green becomes 200/255.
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
