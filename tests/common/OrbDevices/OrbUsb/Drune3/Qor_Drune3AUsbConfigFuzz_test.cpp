#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "common/OrbDevices/OrbUsb/Drune3/Drune3AUsbFuzzOne.h"

// The fuzz entry over records of every size around the layout's and damaged bytes.
TEST(Drune3AUsbConfigFuzz, DamagedAndShortRecordsStayOnTheErrorPath) {
    std::mt19937 random(3);
    for (size_t size :
         {size_t(0), size_t(1), size_t(132), size_t(235), size_t(236), size_t(237), size_t(600)}) {
        for (int round = 0; round < 8; ++round) {
            std::vector<uint8_t> bytes(size);
            for (auto& byte : bytes) byte = static_cast<uint8_t>(random());
            drune3aUsbFuzzOne(bytes.data(), bytes.size());
        }
    }
}
