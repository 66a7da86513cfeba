#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "common/OrbDevices/OrbUsb/Drune4/Drune4AConfigFuzzOne.h"

namespace {

// The fuzz entry over records of every size around the two forms, with damaged bytes (the
// panel block and the LED level among them).
TEST(Drune4AConfigFuzz, DamagedAndShortRecordsStayOnTheErrorPath) {
    std::mt19937 random(4);
    for (size_t size : {size_t(0), size_t(1), size_t(95), size_t(96), size_t(97), size_t(617),
                        size_t(618), size_t(700)}) {
        for (int round = 0; round < 10; ++round) {
            std::vector<uint8_t> bytes(size);
            for (auto& byte : bytes) byte = static_cast<uint8_t>(random());
            if (size > 93 && round % 2) bytes[92] = bytes[93] = 0xFF;
            drune4aConfigFuzzOne(bytes.data(), bytes.size());
        }
    }
}

}  // namespace
