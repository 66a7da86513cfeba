#include <gtest/gtest.h>

#include <random>

#include "common/OrbDevices/Drune5/Drune5AConfigFuzzOne.h"

// The fuzz target's entry over damaged records: short, long, and the default record with
// bytes changed at random (the password lengths and the LED level among them).
TEST(Drune5AConfigFuzz, DamagedRecordsReadSafely) {
    Qor_Drune5A::Configuration base = Qor_Drune5A::DefaultConfiguration;
    base.header.serialNumber = 601500;
    base.header.productCode = Drune5ATestLeaf::ProductCode;
    const auto* begin = reinterpret_cast<const uint8_t*>(&base);
    const std::vector<uint8_t> record(begin, begin + sizeof(base));
    std::mt19937 random(5);
    for (int round = 0; round < 150; ++round) {
        std::vector<uint8_t> input = record;
        input.resize(std::uniform_int_distribution<size_t>(0, 260)(random), 0xFF);
        const int changes = std::uniform_int_distribution<int>(0, 12)(random);
        for (int n = 0; n < changes && !input.empty(); ++n)
            input[std::uniform_int_distribution<size_t>(0, input.size() - 1)(random)] =
                static_cast<uint8_t>(random());
        for (size_t at : {size_t(95), size_t(135), size_t(136)})
            if (at < input.size() && round % 3 == 0) input[at] = 0xFF;
        drune5aConfigFuzzOne(input.data(), input.size());
    }
}
