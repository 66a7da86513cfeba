#pragma once

#include <cstddef>
#include <cstdint>

#include "Effects/ColorEffect.h"
#include "Ground/RgbaColor.h"

namespace Plendra {

// The blend's run sums and plain RGB screen colours four doubles a register, where the processor
// has AVX2: the same operations in the same order with no fused multiply-add, so every bit is the
// plain forms'. A test turns them off to hold each form to the other.
class WideRuns {
public:
    // Whether the runs take these forms: the processor has AVX2 and no test turned them off.
    static bool inUse();
    // Turns them on (taken where the processor has AVX2) or off; gives the setting before.
    static bool use(bool on);
    // Where a run's colours lie: layer p's colour of cell k is that of the slots bases[p] whose
    // red lies at[p * stride + k] doubles from their first (four times its slot's number), in
    // four bytes where a pointer would take eight (and an address a single step from the base).
    struct Places {
        const ColourSlots::Base* bases;
        const uint32_t* at;
        size_t stride;
    };
    // sums[k] gets the sum over p < parts of from[p * stride + k] × weights[p], from +0.
    static void sumCells(const ColourSlots::Read* from, size_t stride, const double* weights,
                         size_t parts, size_t count, ColorEffect::ViewColour* sums);
    // The same of layer p's colour of cell k at its place.
    static void sumCells(const Places& from, const double* weights, size_t parts, size_t count,
                         ColorEffect::ViewColour* sums);
    // sumCells()'s red, green, blue and white alone (the slots' other five not read), the other
    // channels of `sums` left as they were: a plain RGB run's bytes and screen colours read no
    // others.
    static void sumRgbCells(const Places& from, const double* weights, size_t parts, size_t count,
                            ColorEffect::ViewColour* sums);
    // The screen colours of plain RGB fixtures' colours (nine channels each), four at a time as
    // ShownColorMemo's pairs make them: `made[k]` where the colour takes the short form and
    // `shown[k]` then its colour. Gives the count worked out, a multiple of four.
    static size_t rgbQuads(const double* colours, size_t count, RgbaColor* shown, bool* made);
    // sumRgbCells(), rgbQuads() of the sums and each cell's channelBytes() of its red, green and
    // blue into `bytes` (three a cell) in one pass, the sums kept in registers: a plain RGB run
    // under finite tints. Every cell is worked out, the last few as if in a quad of their own.
    static void rgbRun(const Places& from, const double* weights, size_t parts, size_t count,
                       RgbaColor* shown, bool* made, int16_t* bytes);
};

}  // namespace Plendra
