#include <gtest/gtest.h>

#include <random>

#include "Drune3ANetFuzzOne.h"

// The fuzz target's entry over datagrams and records cut short, grown and damaged.
TEST(Drune3ANetFuzz, DamagedDatagramsAndRecordsReadSafely) {
    std::vector<uint8_t> base(Qor_Drune3A::ConfigurationSize);
    std::memcpy(base.data(), &Qor_Drune3A::DefaultConfiguration, base.size());
    std::memcpy(base.data(), "Drune_3A", 8);
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> input = base;
        input.resize(std::uniform_int_distribution<size_t>(0, 600)(random), 0xFF);
        const int changes = std::uniform_int_distribution<int>(0, 8)(random);
        for (int n = 0; n < changes && !input.empty(); ++n)
            input[std::uniform_int_distribution<size_t>(0, input.size() - 1)(random)] =
                static_cast<uint8_t>(random());
        drune3ANetFuzzOne(input.data(), input.size());
    }
    Qor_OrbNetBus::destroyInstance();
}
