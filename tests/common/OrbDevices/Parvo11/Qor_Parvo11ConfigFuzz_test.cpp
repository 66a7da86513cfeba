#include <gtest/gtest.h>

#include <random>

#include "common/OrbDevices/Parvo11/Parvo11ConfigFuzzOne.h"

// The fuzz target's entry over damaged records: short, long, and the default record with
// bytes changed at random (the passwords' lengths and the keypad, log and NTP fields among
// them), naming this device or not.
TEST(Parvo11ConfigFuzz, DamagedRecordsReadSafely) {
    Qor_Parvo11::Configuration_100 base = Qor_Parvo11::DefaultConfiguration;
    base.header.serialNumber = 1000000;
    base.header.productCode = Parvo11TestLeaf<Qor_Parvo11A>::ProductCode;
    const auto* begin = reinterpret_cast<const uint8_t*>(&base);
    const std::vector<uint8_t> record(begin, begin + sizeof(base));
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> input = record;
        input.resize(std::uniform_int_distribution<size_t>(0, 320)(random), 0xFF);
        const int changes = std::uniform_int_distribution<int>(0, 12)(random);
        for (int n = 0; n < changes && !input.empty(); ++n)
            input[std::uniform_int_distribution<size_t>(0, input.size() - 1)(random)] =
                static_cast<uint8_t>(random());
        for (size_t at : {size_t(138), size_t(174), size_t(133), size_t(273)})
            if (at < input.size() && round % 3 == 0) input[at] = 0xFF;
        parvo11ConfigFuzzOne(input.data(), input.size());
    }
}
