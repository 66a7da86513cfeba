#include <gtest/gtest.h>

#include <random>

#include "Parvo11NetFuzzOne.h"

// The fuzz target's entry over damaged state frames (lengths that run short, long or past
// the bytes, versions and opcodes changed) and random datagrams.
TEST(Parvo11NetFuzz, DamagedDeviceInputReadsSafely) {
    std::vector<uint8_t> frame(26, 0xFF);
    std::memcpy(frame.data(), "Parvo11A", 8);
    frame[8] = 265 & 0xFF;
    frame[9] = 265 >> 8;
    frame[18] = 1;
    frame[19] = 0;
    frame[20] = 26;
    frame[21] = 0;
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> input = frame;
        input.resize(std::uniform_int_distribution<size_t>(0, 600)(random), 0x00);
        const int changes = std::uniform_int_distribution<int>(0, 6)(random);
        for (int n = 0; n < changes && !input.empty(); ++n)
            input[std::uniform_int_distribution<size_t>(0, input.size() - 1)(random)] =
                static_cast<uint8_t>(random());
        parvo11NetFuzzOne(input.data(), input.size());
    }
    Qor_OrbNetBus::destroyInstance();
}
