#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "common/OrbDevices/OrbUsb/Parvo9/Parvo9MConfigFuzzOne.h"

namespace {

// The fuzz entry over records of every size around the layouts' and damaged bytes.
TEST(Parvo9MConfigFuzz, DamagedAndShortRecordsStayOnTheErrorPath) {
    std::mt19937 random(9);
    for (size_t size : {size_t(0), size_t(1), size_t(89), size_t(90), size_t(91), size_t(199),
                        size_t(200), size_t(400)}) {
        for (int round = 0; round < 10; ++round) {
            std::vector<uint8_t> bytes(size);
            for (auto& byte : bytes) byte = static_cast<uint8_t>(random());
            parvo9mConfigFuzzOne(bytes.data(), bytes.size());
        }
    }
}

}  // namespace
