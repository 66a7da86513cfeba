#include <gtest/gtest.h>

#include <random>

#include "Parvo7UsbConfigFuzzOne.h"

// The fuzz target's entry over records and settings files cut short, grown and damaged.
TEST(Parvo7UsbConfigFuzz, DamagedRecordsAndSettingsFilesReadSafely) {
    std::vector<uint8_t> base(Qor_Parvo7B::ConfigurationSize);
    std::memcpy(base.data(), &Qor_Parvo7B::DefaultConfiguration, base.size());
    std::mt19937 random(77);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> input = base;
        input.resize(std::uniform_int_distribution<size_t>(0, 200)(random), 0xFF);
        const int changes = std::uniform_int_distribution<int>(0, 8)(random);
        for (int n = 0; n < changes && !input.empty(); ++n)
            input[std::uniform_int_distribution<size_t>(0, input.size() - 1)(random)] =
                static_cast<uint8_t>(random());
        parvo7UsbConfigFuzzOne(input.data(), input.size());
    }
}
