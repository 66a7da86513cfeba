#include <gtest/gtest.h>

#include <random>

#include "Parvo10ANetFuzzOne.h"

// The fuzz target's entry over records cut short, grown and damaged: lengths past the
// password fields, NTP names without a terminator, datagrams of every size.
TEST(Parvo10ANetFuzz, DamagedRecordsReadSafely) {
    std::vector<uint8_t> base(Qor_Parvo10A::ConfigurationSize);
    std::memcpy(base.data(), &Qor_Parvo10A::DefaultConfiguration, base.size());
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> input = base;
        input.resize(std::uniform_int_distribution<size_t>(0, 260)(random), 0xFF);
        const int changes = std::uniform_int_distribution<int>(0, 8)(random);
        for (int n = 0; n < changes && !input.empty(); ++n)
            input[std::uniform_int_distribution<size_t>(0, input.size() - 1)(random)] =
                static_cast<uint8_t>(random());
        if (round % 3 == 0 && input.size() > 130) input[129] = input[130] = 0xFF;
        parvo10ANetFuzzOne(input.data(), input.size());
    }
    Qor_OrbNetBus::destroyInstance();
}
