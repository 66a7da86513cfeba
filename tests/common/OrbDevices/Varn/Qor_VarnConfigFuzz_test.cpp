#include <gtest/gtest.h>

#include <random>

#include "common/OrbDevices/Varn/VarnConfigFuzzOne.h"

// The fuzz target's entry over damaged records of both layouts: short, long, and the default
// records with bytes changed at random (password lengths, log type, USB mode among them).
TEST(VarnConfigFuzz, DamagedRecordsReadSafely) {
    const auto* begin = reinterpret_cast<const uint8_t*>(&Qor_Varn1A::defaultConfiguration());
    const std::vector<uint8_t> one(begin, begin + Qor_Varn1A::ConfigurationSize);
    begin = reinterpret_cast<const uint8_t*>(&Qor_Varn2A::defaultConfiguration());
    const std::vector<uint8_t> two(begin, begin + Qor_Varn2A::ConfigurationSize);
    std::mt19937 random(17);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> input = round % 2 ? one : two;
        input.resize(std::uniform_int_distribution<size_t>(0, 360)(random), 0xFF);
        const int changes = std::uniform_int_distribution<int>(0, 12)(random);
        for (int n = 0; n < changes && !input.empty(); ++n)
            input[std::uniform_int_distribution<size_t>(0, input.size() - 1)(random)] =
                static_cast<uint8_t>(random());
        for (size_t at :
             {size_t(0x7A), size_t(0x9E), size_t(0x62), size_t(0x86), size_t(0x75), size_t(0x7E)})
            if (at < input.size() && round % 3 == 0) input[at] = 0xFF;
        if (!input.empty()) input[0] = static_cast<uint8_t>(round);
        varnConfigFuzzOne(input.data(), input.size());
    }
}
