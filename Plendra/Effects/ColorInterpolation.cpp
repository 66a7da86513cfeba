#include "Effects/ColorInterpolation.h"

namespace Plendra {

ColorMix blendColorMix(const ColorMix& c, const ColorMix& d, double f) {
    using ColorBlend::blend;
    using ColorBlend::channelClamp;
    // Red, green and blue as the RGB blend makes them, then the other six.
    ColorMix mix = blendColorMixRGB(c, d, f);
    mix.white = channelClamp(blend(c.white, d.white, f));
    mix.coldWhite = channelClamp(blend(c.coldWhite, d.coldWhite, f));
    mix.warmWhite = channelClamp(blend(c.warmWhite, d.warmWhite, f));
    mix.amber = channelClamp(blend(c.amber, d.amber, f));
    mix.colorTemperature = channelClamp(blend(c.colorTemperature, d.colorTemperature, f));
    mix.dimmer = channelClamp(blend(c.dimmer, d.dimmer, f));
    return mix;
}

}  // namespace Plendra
