#include "Ground/ColorMix.h"

#include <algorithm>
#include <cmath>

#include "Ground/ColorTints.h"
#include "Ground/HsbColor.h"

namespace Plendra {

namespace {

double finite(double value) { return finiteChannel(value); }

// Whole-number parts of the tint dimmed to the channel's level, as the
// platform colour helpers read them back.
void addTint(double (&whole)[3], const RgbaColor& tint, double level) {
    // An unlit channel of a finite tint adds ±0, which changes only a -0 sum: the
    // colour conversions are skipped, the frame's commonest case.
    if (finite(level) == 0 && std::isfinite(tint.red) && std::isfinite(tint.green) &&
        std::isfinite(tint.blue) && !std::signbit(whole[0]) && !std::signbit(whole[1]) &&
        !std::signbit(whole[2]))
        return;
    HsbColor dimmed = HsbColor::of(tint);
    dimmed.brightness = dimmed.brightness / 255.0 * finite(level);
    const RgbaColor d = dimmed.rgb();
    whole[0] += wholeComponent(d.red);
    whole[1] += wholeComponent(d.green);
    whole[2] += wholeComponent(d.blue);
}

}  // namespace

ColorMix::ChannelTypes ColorMix::makeRedTypes() {
    // The list lives for the program; the handle owns nothing, so copying a colour
    // record (many per cell and frame) counts no references.
    static const std::vector<Tarnwick::FYXChannelType::Ref> list = [] {
        const auto& red = Tarnwick::FYXChannelType::FYX_CH_RED();
        return std::vector<Tarnwick::FYXChannelType::Ref>{red, red, red};
    }();
    return ChannelTypes(ChannelTypes(), &list);
}

bool ColorMix::operator==(const ColorMix& o) const {
    return red == o.red && green == o.green && blue == o.blue && white == o.white &&
           warmWhite == o.warmWhite && coldWhite == o.coldWhite && amber == o.amber &&
           dimmer == o.dimmer && colorTemperature == o.colorTemperature;
}

ColorMix ColorMix::rgb(double red, double green, double blue, double dimmer) {
    ColorMix mix;
    mix.red = red;
    mix.green = green;
    mix.blue = blue;
    mix.dimmer = dimmer;
    return mix;
}

void ColorMix::clampNegativeValues() { clampNegativeChannels(*this); }

RgbaColor ColorMix::uiColor(const ColorTints& model) const {
    const double w = finite(white);
    const double level = finite(dimmer) / 255.0;
    // White joins each primary and the sum is limited before the dimmer.
    double whole[3] = {wholeComponent(std::min(255.0, finite(red) + w) / 255.0 * level),
                       wholeComponent(std::min(255.0, finite(green) + w) / 255.0 * level),
                       wholeComponent(std::min(255.0, finite(blue) + w) / 255.0 * level)};
    addTint(whole, model.amber, amber);
    addTint(whole, model.warmWhite, warmWhite);
    addTint(whole, model.coldWhite, coldWhite);
    return {whole[0] / 255.0, whole[1] / 255.0, whole[2] / 255.0, 1};
}

}  // namespace Plendra
