#include <gtest/gtest.h>

#include <random>

#include "PatchAddressingFuzzOne.h"

namespace {

// The fuzz entry over seeded inputs: it aborts on any start outside the address space.
TEST(PatchAddressingFuzz, SeededFixtureListsStayInsideTheAddressSpace) {
    std::mt19937 random(20261227);
    for (int run = 0; run < 300; ++run) {
        std::vector<uint8_t> bytes(size_t(random() % 400));
        for (auto& b : bytes) b = uint8_t(random());
        PlendraFuzz::patchAddressingOne(bytes.data(), bytes.size());
    }
    const uint8_t edge[] = {0xff, 0xff, 0x03, 0x00, 0xff, 0x7f, 0xff, 0x7f, 0x7f, 0x00, 1, 0};
    PlendraFuzz::patchAddressingOne(edge, sizeof edge);
}

}  // namespace
