#include <gtest/gtest.h>

#include <random>

#include "fuzz/Plendra_EffectFrameFuzzOne.h"

namespace {

// The fuzz entry over seeded inputs: any layer value, colour and duration stays bounded and
// writes only patched channels.
TEST(EffectFrameFuzzTest, SeededInputsStayBounded) {
    std::mt19937 random(20261227);
    for (int run = 0; run < 150; ++run) {
        std::vector<uint8_t> bytes(64 + random() % 600);
        for (auto& b : bytes) b = static_cast<uint8_t>(random());
        PlendraFuzz::effectFrameOne(bytes.data(), bytes.size());
    }
    PlendraFuzz::effectFrameOne(nullptr, 0);
}

}  // namespace
