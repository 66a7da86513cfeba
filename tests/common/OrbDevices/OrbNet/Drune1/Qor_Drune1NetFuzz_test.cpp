#include <gtest/gtest.h>

#include <random>

#include "Drune1NetFuzzOne.h"

// The fuzz target's entry over records cut short, grown and damaged, on both models.
TEST(Drune1NetFuzz, DamagedRecordsAndDatagramsReadSafely) {
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        const bool modelB = round & 1;
        std::vector<uint8_t> input(1, modelB ? 1 : 0);
        const uint8_t* defaults =
            modelB ? reinterpret_cast<const uint8_t*>(&Qor_Drune1B::DefaultConfiguration)
                   : reinterpret_cast<const uint8_t*>(&Qor_Drune1A::DefaultConfiguration);
        input.insert(
            input.end(), defaults,
            defaults + (modelB ? Qor_Drune1B::ConfigurationSize : Qor_Drune1A::ConfigurationSize));
        const uint32_t serial = modelB ? 20001 : 1001;
        std::memcpy(input.data() + 1, &serial, 4);
        input.resize(std::uniform_int_distribution<size_t>(1, 200)(random), 0xFF);
        const int changes = std::uniform_int_distribution<int>(0, 8)(random);
        for (int n = 0; n < changes && input.size() > 1; ++n)
            input[std::uniform_int_distribution<size_t>(1, input.size() - 1)(random)] =
                static_cast<uint8_t>(random());
        drune1NetFuzzOne(input.data(), input.size());
    }
    Qor_OrbNetBus::destroyInstance();
}
