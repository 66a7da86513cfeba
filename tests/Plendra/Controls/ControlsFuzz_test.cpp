#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "fuzz/Plendra_ControlsFuzzOne.h"

namespace {

// The fuzz entry over seeded inputs: display colours stay finite, ranges
// ordered and in bounds, the cross slider's shade inside 0..1.
TEST(ControlsFuzz, SeededInputsKeepTheirBounds) {
    std::mt19937 random(20261227);
    for (int run = 0; run < 400; ++run) {
        std::vector<uint8_t> bytes(80 + random() % 900);
        for (auto& b : bytes) b = static_cast<uint8_t>(random());
        PlendraFuzz::controlsOne(bytes.data(), bytes.size());
    }
    PlendraFuzz::controlsOne(nullptr, 0);
}

}  // namespace
