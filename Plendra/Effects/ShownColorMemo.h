#pragma once

#include "Effects/ChannelLetters.h"
#include "Ground/ColorMix.h"
#include "Ground/ColorTints.h"
#include "Ground/RgbaColor.h"

namespace Plendra {

// A fixture's screen colour (its channels' share of a colour, as the screen shows it),
// remembered for the last colour asked: a matrix frame's cells mostly repeat their
// neighbour's colour, and the screen form costs colour conversions. Colours match by
// their bits, so a not-a-number or a negative zero is never confused.
class ShownColorMemo {
public:
    RgbaColor of(const ColorMix& colour, const ChannelLetters& letters, const ColorTints& tints);
    // The screen colours of `count` colours given as their nine channels each (in the order of
    // ColorEffect::ViewColour), all with the same letters, two at a time without a branch a
    // colour: `made[k]` where the colour takes the in-line form (channels within ±1e9, no tint
    // added), and `shown[k]` then what of() gives; of() is left for the others.
    void ofRun(const double* colours, size_t count, const ChannelLetters& letters,
               const ColorTints& tints, RgbaColor* shown, bool* made);
    // Whether ofRun() would take its plain RGB short form for these letters and tints, which
    // WideRuns::rgbRun() makes: the tints are then this memo's.
    bool rgbShortForm(const ChannelLetters& letters, const ColorTints& tints);
    // Whether ofRun() reads only the red, green and blue of colours for these letters.
    static bool readsRgbAlone(const ChannelLetters& letters) {
        return !letters.dimmerOnly && letters.red && letters.green && letters.blue &&
               !letters.white && !letters.dimmer && !letters.amber && !letters.warmWhite &&
               !letters.coldWhite;
    }

private:
    void knowTints(const ColorTints& tints);
    struct Channels {
        double values[9];
    };
    bool m_known = false;
    Channels m_channels = {};
    ChannelLetters m_letters;
    ColorTints m_tints;
    bool m_tintsKnown = false;
    // Whether every tint is finite (the in-line form adds none that is not).
    bool m_tintsFinite = false;
    RgbaColor m_shown;
};

}  // namespace Plendra
