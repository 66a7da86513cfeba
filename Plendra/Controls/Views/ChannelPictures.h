#pragma once

#include <span>

#include "Controls/Views/AppPictures.h"

namespace Plendra {

// The colour-mixing rows' pictures, "red_channel_L" to "dimmer_channel_L": an emitter's
// channel shows the colour it gives alone at full, in the display tints; the colour
// temperature and the dimmer, which give no colour of their own, show a thermometer and
// a sun in the picture's tint.
class ChannelPictures {
public:
    static std::span<const AppPictures::Named> all();
};

}  // namespace Plendra
