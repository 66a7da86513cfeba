#include "Effects/ColorInterpolation.h"

#include <algorithm>
#include <cmath>

namespace Plendra {

namespace {

double channelClamp(double v) {
    if (std::isnan(v)) return 0;
    return std::clamp(v, 0.0, 255.0);
}

double blend(double target, double base, double f) { return base * (1 - f) + target * f; }

}  // namespace

ColorMix interpolateColorMix(const ColorMix& a, const ColorMix& b, double f) {
    if (f < 0) f = 0;
    if (f > 1) f = 1;
    auto lerp = [f](double x, double y) { return (y - x) * f + x; };
    ColorMix mix;  // made with the red types
    mix.red = lerp(a.red, b.red);
    mix.green = lerp(a.green, b.green);
    mix.blue = lerp(a.blue, b.blue);
    mix.dimmer = lerp(a.dimmer, b.dimmer);
    mix.amber = lerp(a.amber, b.amber);
    mix.coldWhite = lerp(a.coldWhite, b.coldWhite);
    mix.warmWhite = lerp(a.warmWhite, b.warmWhite);
    mix.white = lerp(a.white, b.white);
    mix.colorTemperature =
        (b.colorTemperature - a.colorTemperature) * f * 255 / 100 + a.colorTemperature;
    return mix;
}

ColorMix blendColorMix(const ColorMix& c, const ColorMix& d, double f) {
    ColorMix mix;  // made with the red types
    mix.red = channelClamp(blend(c.red, d.red, f));
    mix.green = channelClamp(blend(c.green, d.green, f));
    mix.blue = channelClamp(blend(c.blue, d.blue, f));
    mix.white = channelClamp(blend(c.white, d.white, f));
    mix.coldWhite = channelClamp(blend(c.coldWhite, d.coldWhite, f));
    mix.warmWhite = channelClamp(blend(c.warmWhite, d.warmWhite, f));
    mix.amber = channelClamp(blend(c.amber, d.amber, f));
    mix.colorTemperature = channelClamp(blend(c.colorTemperature, d.colorTemperature, f));
    mix.dimmer = channelClamp(blend(c.dimmer, d.dimmer, f));
    return mix;
}

ColorMix blendColorMixRGB(const ColorMix& c, const ColorMix& d, double f) {
    ColorMix mix;  // made with the red types
    mix.red = channelClamp(blend(c.red, d.red, f));
    mix.green = channelClamp(blend(c.green, d.green, f));
    mix.blue = channelClamp(blend(c.blue, d.blue, f));
    mix.dimmer = 255;
    return mix;
}

}  // namespace Plendra
