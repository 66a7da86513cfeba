#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Ground/RgbaColor.h"
#include "Tarnwick/FYXChannelType.h"

namespace Plendra {

struct ColorTints;

// One colour step or palette colour: nine channel values on a 0..255 scale,
// its place among the steps and the channel types it was composed for.
struct ColorMix {
    // Shared and never changed: a colour record is copied per fixture and frame.
    using ChannelTypes = std::shared_ptr<const std::vector<Tarnwick::FYXChannelType::Ref>>;

    // The red channel type three times: what every mix carries (inline: every mix made
    // asks for it).
    static const ChannelTypes& redTypes() {
        static const ChannelTypes types = makeRedTypes();
        return types;
    }

    ChannelTypes allFYXChannelTypes = redTypes();
    double red = 0;
    double green = 0;
    double blue = 0;
    double white = 0;
    double coldWhite = 0;
    double warmWhite = 0;
    double amber = 0;
    double colorTemperature = 0;
    double dimmer = 0;
    // -1 until read from the store.
    double position = -1;
    double index = -1;

    // The nine channel values only; a value that is not a number is unequal.
    bool operator==(const ColorMix& other) const;

    static ColorMix rgb(double red, double green, double blue, double dimmer = 255);

    void clampNegativeValues();
    // The screen colour with the tints (the colour editors' model is one). Whole-number sums are
    // not limited, so a component may exceed 1; a channel that is not finite counts as 0 and one
    // beyond ±10⁹ as that bound.
    RgbaColor uiColor(const ColorTints& model) const;

private:
    static ChannelTypes makeRedTypes();
};

// A colour's nine values into any record with the nine channels' fields.
template <class From, class To>
inline void copyChannels(const From& from, To& to) {
    to.red = from.red;
    to.green = from.green;
    to.blue = from.blue;
    to.white = from.white;
    to.coldWhite = from.coldWhite;
    to.warmWhite = from.warmWhite;
    to.amber = from.amber;
    to.colorTemperature = from.colorTemperature;
    to.dimmer = from.dimmer;
}

// A channel below 0 made 0, as `v < 0 ? 0 : v` (zeros of both signs and not-a-number kept), in
// the processor's max: the compiler makes that form a branch, and which way a channel goes
// changes from cell to cell.
inline double nonNegativeChannel(double v) {
#if defined(__SSE2__)
    return _mm_cvtsd_f64(_mm_max_sd(_mm_setzero_pd(), _mm_set_sd(v)));
#else
    return v < 0 ? 0 : v;
#endif
}

// A colour's nine values into any record with the nine channels' fields, each below 0 made 0.
template <class From, class To>
inline void copyNonNegativeChannels(const From& from, To& to) {
    to.red = nonNegativeChannel(from.red);
    to.green = nonNegativeChannel(from.green);
    to.blue = nonNegativeChannel(from.blue);
    to.white = nonNegativeChannel(from.white);
    to.coldWhite = nonNegativeChannel(from.coldWhite);
    to.warmWhite = nonNegativeChannel(from.warmWhite);
    to.amber = nonNegativeChannel(from.amber);
    to.colorTemperature = nonNegativeChannel(from.colorTemperature);
    to.dimmer = nonNegativeChannel(from.dimmer);
}

template <class Mix>
inline void clampNegativeChannels(Mix& mix) {
    copyNonNegativeChannels(mix, mix);
}

// A channel value as the screen form reads it: not-a-number and infinities count as 0; values
// far past the 0..255 scale are held where no sum of them can overflow.
inline double finiteChannel(double value) {
    return std::isfinite(value) ? std::clamp(value, -1e9, 1e9) : 0;
}

}  // namespace Plendra
