#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "common/OrbDevices/OrbUsb/Belvo1/ConsoleConfigFuzzOne.h"

namespace {

// The fuzz entry over records of every size around the layout's and damaged bytes.
TEST(ConsoleConfigFuzz, DamagedAndShortRecordsStayOnTheErrorPath) {
    std::mt19937 random(90);
    for (size_t size : {size_t(0), size_t(1), size_t(86), size_t(89), size_t(90), size_t(91),
                        size_t(175), size_t(176), size_t(300)}) {
        for (int round = 0; round < 20; ++round) {
            std::vector<uint8_t> bytes(size);
            for (auto& byte : bytes) byte = static_cast<uint8_t>(random());
            consoleConfigFuzzOne(bytes.data(), bytes.size());
        }
    }
}

}  // namespace
