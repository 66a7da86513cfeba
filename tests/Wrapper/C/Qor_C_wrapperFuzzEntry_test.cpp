#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "fuzz/CWrapperFuzzOne.h"

namespace {

// The fuzz entry over seeded random call sequences: no crash, no sanitizer report, and every
// unknown handle refused with 68 (the entry aborts otherwise).
TEST(QorCWrapperFuzzEntry, CallSequencesOverGeneratedInputs) {
    std::mt19937 random(20261227);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> input(random() % 600);
        for (uint8_t& byte : input) byte = static_cast<uint8_t>(random());
        cWrapperFuzz::cWrapperFuzzOne(input.data(), input.size());
    }
    // A sequence that releases a temporary and then uses it.
    const std::vector<uint8_t> releaseThenUse = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0,
                                                 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4,
                                                 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    cWrapperFuzz::cWrapperFuzzOne(releaseThenUse.data(), releaseThenUse.size());
}

}  // namespace
