#include "Effects/ColourSlots.h"

#include <gtest/gtest.h>

#include <cstring>

namespace PlendraTest {
namespace {

using namespace Plendra;

// The steady runs hold while a layer's first array stays where it was: over many slots added,
// none of the three moves without it, and every slot keeps the colour it was given through
// each move.
TEST(ColourSlotsTest, NoArrayMovesWithoutTheFirstAndEachSlotKeepsItsColour) {
    ColourSlots slots;
    const auto colourOf = [](size_t k) {
        ColourSlots::Colour c;
        double* channels = &c.red;
        for (int i = 0; i < 9; ++i) channels[i] = double(k * 9 + i) + 0.5;
        return c;
    };
    ColourSlots::Base before = slots.base();
    size_t moves = 0;
    for (size_t k = 0; k < 5000; ++k) {
        slots.add();
        slots.at(k).put(colourOf(k));
        const ColourSlots::Base now = slots.base();
        if (now.low == before.low) {
            EXPECT_EQ(now.rest, before.rest) << "slot " << k;
            EXPECT_EQ(now.kind, before.kind) << "slot " << k;
        } else {
            ++moves;
        }
        before = now;
    }
    EXPECT_GT(moves, 3u);
    for (size_t k = 0; k < slots.size(); ++k) {
        const ColourSlots::Colour want = colourOf(k), got = slots.colour(k);
        ASSERT_EQ(std::memcmp(&want, &got, sizeof want), 0) << "slot " << k;
    }
}

}  // namespace
}  // namespace PlendraTest
