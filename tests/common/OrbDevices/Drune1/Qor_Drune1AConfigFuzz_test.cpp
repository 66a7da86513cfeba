/*
 * Feeds 150 generated inputs to the fuzz entry, each built in the layout that the entry takes
 * apart again. The generator has a fixed seed, so a failing round comes back on the next run with
 * the same standard library. There are no expectations here: a broken check inside the entry
 * aborts the whole test program.
 */
#include <gtest/gtest.h>

#include <random>

#include "common/OrbDevices/Drune1/Drune1AConfigFuzzOne.h"

// The fuzz target's entry over damaged input: conf.ini files of any length next to short,
// long and altered records.
TEST(Drune1AConfigFuzz, DamagedFilesAndRecordsReadSafely) {
    Qor_Drune1A::Configuration base = Qor_Drune1A::DefaultConfiguration;
    base.header.serialNumber = 1001;
    base.header.productCode = Drune1TestLeaf::ProductCode;
    const auto* begin = reinterpret_cast<const uint8_t*>(&base);
    const std::vector<uint8_t> record(begin, begin + sizeof(base));
    const std::vector<uint8_t> file = Qor_Drune1::defaultConfIni();
    std::mt19937 random(1);
    for (int round = 0; round < 150; ++round) {
        std::vector<uint8_t> fileBytes = file;
        // At most 60 bytes, so the length fits the single size byte of the input; beyond the
        // default file's 34 bytes the filling is 0xFF.
        fileBytes.resize(std::uniform_int_distribution<size_t>(0, 60)(random), 0xFF);
        for (uint8_t& b : fileBytes)
            if (random() % 4 == 0) b = static_cast<uint8_t>(random());
        std::vector<uint8_t> recordBytes = record;
        recordBytes.resize(std::uniform_int_distribution<size_t>(0, 130)(random), 0xFF);
        // The empty check comes first because size() - 1 would wrap around for an empty record.
        // Several hits may fall on the same byte.
        for (int n = 0; n < 8 && !recordBytes.empty(); ++n)
            recordBytes[std::uniform_int_distribution<size_t>(0, recordBytes.size() - 1)(random)] =
                static_cast<uint8_t>(random());
        std::vector<uint8_t> input = {static_cast<uint8_t>(random()),
                                      static_cast<uint8_t>(fileBytes.size())};
        input.insert(input.end(), fileBytes.begin(), fileBytes.end());
        input.insert(input.end(), recordBytes.begin(), recordBytes.end());
        drune1aConfigFuzzOne(input.data(), input.size());
    }
}
