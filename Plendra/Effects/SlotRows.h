#pragma once

#include <cstddef>
#include <cstdint>

#include "Effects/ChannelRamp.h"
#include "Effects/ColorEffect.h"
#include "Effects/RgbBlend.h"
#include "Ground/RgbaColor.h"

namespace Plendra {

// A layer's row of colour slots side by side filled at once: a cell's channels in one or two
// registers where the processor has AVX2 or AVX-512 (chosen at run time), the same operations
// in the same order as ChannelRamp::at() and RgbBlend::at(), with no fused multiply-add, so
// every bit is theirs. A test narrows the lanes to hold each form to the plain one.
class SlotRows {
public:
    enum class Lanes { Plain, Avx2, Avx512 };
    static Lanes widest();
    // Fills with at most `widest` (the processor's still the bound); gives the limit before.
    static Lanes limit(Lanes widest);
    // Slot k of the row given ramp.at(|levels[k]|) for k < count.
    static void ramp(const ChannelRamp& ramp, const float* levels, size_t count,
                     ColorEffect::SlotRow row);
    // Slot k of the row given blend.at(factors[k]) for k < count.
    static void blend(const RgbBlend& blend, const double* factors, size_t count,
                      ColorEffect::SlotRow row);
    // Slot k of the row given the colour for k < count, bit for bit.
    static void stamp(const ColorEffect::ViewColour& colour, size_t count,
                      ColorEffect::SlotRow row);
    // The first of `count` cells whose red, green or blue does not equal the colour's (==, so
    // zeros of both signs alike and not-a-number equal to nothing), or `count`: eight cells
    // at a time with AVX-512.
    static size_t endOfColour(const RgbaColor* cells, size_t count, const RgbaColor& colour);
    // The saw tooth's levels and loops of cells k from `first` with AVX-512, eight at a time
    // where each place x = float(phase × d) + since lies above 0 and below 2^28 periods: the
    // level 1 from the fade on, else the remainder over the fade, the loop the quotient's whole
    // part, as SawTooth::values() makes them two at a time. Stops at the first eight that
    // leave that way, or fewer than eight from the end; gives the cell it stopped at (`first`
    // without AVX-512), `loop` the last loop made.
    static size_t sawTooth(size_t first, size_t count, const float* phases, float d, double since,
                           double period, double fade, float* levels, int* loops, int& loop);
    // The chaser's weights of cells under one bar, eight at a time with AVX-512: for k <
    // count, s = first + k (negated where `back`), u = (half − s × shift + m) / half, past 1
    // folded back (1 − |1 − u|), not a number 1, and the weight (1 − u) × v, not a number 0,
    // as the chaser makes each cell's. Gives the cell it stopped at: 0 without AVX-512 or
    // where a place lies past an int, else the last eight's end.
    static size_t chaserWeights(int64_t first, size_t count, bool back, double half, double shift,
                                double m, double v, double* weights);
    // places[k] / period into places[k] for k < count, eight at a time with AVX-512: a
    // division rounds alike at every width.
    static void shares(double* places, size_t count, double period);
    // The curve's places in their period of cells i from `first`, eight at a time with AVX-512:
    // g = i × shift × c + start (c the cell's random phase, or `even` without them), and
    // exactRemainder(g, period) where g is past the period, into places[i]. Stops at the
    // first eight that the remainder's short way does not take, or fewer than eight from the
    // end; gives the cell it stopped at (`first` without AVX-512).
    static size_t curvePlaces(size_t first, size_t count, const double* random, double even,
                              double shift, double start, double period, double* places);
};

}  // namespace Plendra
