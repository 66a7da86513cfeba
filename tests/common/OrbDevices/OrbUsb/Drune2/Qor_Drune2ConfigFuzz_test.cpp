#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Drune2ConfigFuzzOne.h"

namespace {

// The fuzz entry over records of every size around the layouts' and damaged bytes.
TEST(Drune2ConfigFuzz, DamagedAndShortRecordsStayOnTheErrorPath) {
    std::mt19937 random(2);
    for (size_t size : {size_t(0), size_t(64), size_t(421), size_t(422), size_t(431), size_t(432),
                        size_t(807), size_t(808), size_t(900)}) {
        for (int round = 0; round < 6; ++round) {
            std::vector<uint8_t> bytes(size);
            for (auto& byte : bytes) byte = static_cast<uint8_t>(random());
            drune2ConfigFuzzOne(bytes.data(), bytes.size());
        }
    }
}

}  // namespace
