#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "common/OrbDevices/OrbUsb/Parvo8/Parvo8ConfigFuzzOne.h"

namespace {

// The fuzz entry over records of every size around the layout's and damaged bytes.
TEST(Parvo8ConfigFuzz, DamagedAndShortRecordsStayOnTheErrorPath) {
    std::mt19937 random(8);
    for (size_t size : {size_t(0), size_t(1), size_t(32), size_t(89), size_t(90), size_t(95),
                        size_t(96), size_t(97), size_t(300)}) {
        for (int round = 0; round < 20; ++round) {
            std::vector<uint8_t> bytes(size);
            for (auto& byte : bytes) byte = static_cast<uint8_t>(random());
            parvo8ConfigFuzzOne(bytes.data(), bytes.size());
        }
    }
}

}  // namespace
