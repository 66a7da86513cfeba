#include <gtest/gtest.h>

#include <random>

#include "fuzz/Plendra_CanvasViewsFuzzOne.h"

namespace Plendra {
namespace {

// The fuzz entry over seeded random records, so the tests run it too.
TEST(CanvasViewsFuzz, RandomRecordsStayBounded) {
    std::mt19937 random(27);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes(random() % 700);
        for (auto& b : bytes) b = uint8_t(random());
        PlendraFuzz::canvasViewsOne(bytes.data(), bytes.size());
    }
}

}  // namespace
}  // namespace Plendra
