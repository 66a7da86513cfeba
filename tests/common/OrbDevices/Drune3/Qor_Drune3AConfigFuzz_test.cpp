#include <gtest/gtest.h>

#include <random>

#include "common/OrbDevices/Drune3/Drune3AConfigFuzzOne.h"

// The fuzz target's entry over damaged inputs: the default record and settings file with
// bytes changed at random (the password lengths among them), cut short or run long.
TEST(Drune3AConfigFuzz, DamagedRecordsAndSettingsFilesReadSafely) {
    Qor_Drune3A::GeneralConf base = Qor_Drune3A::DefaultConfiguration;
    base.header.serialNumber = 650100;
    base.header.productCode = Drune3ATestLeaf::ProductCode;
    const auto* begin = reinterpret_cast<const uint8_t*>(&base);
    std::mt19937 random(3);
    for (int round = 0; round < 120; ++round) {
        std::vector<uint8_t> input(1, static_cast<uint8_t>(random() | 4));
        input.insert(input.end(), begin, begin + sizeof(base));
        input.insert(input.end(), Qor_Drune3A::DefaultConfIniBuf,
                     Qor_Drune3A::DefaultConfIniBuf + Qor_Drune3A::ConfIniSize);
        input.resize(std::uniform_int_distribution<size_t>(0, 420)(random), 0xFF);
        const int changes = std::uniform_int_distribution<int>(0, 12)(random);
        for (int n = 0; n < changes && input.size() > 1; ++n)
            input[std::uniform_int_distribution<size_t>(1, input.size() - 1)(random)] =
                static_cast<uint8_t>(random());
        for (size_t at : {size_t(99), size_t(135)})
            if (at < input.size() && round % 3 == 0) input[at] = 0xFF;
        drune3aConfigFuzzOne(input.data(), input.size());
    }
}
