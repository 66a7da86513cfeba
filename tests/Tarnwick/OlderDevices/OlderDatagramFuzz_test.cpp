#include <gtest/gtest.h>

#include <random>
#include <string>

#include "OlderDatagramFuzzOne.h"

// The fuzz entry over mutated datagrams of each kind, so the tests run what the fuzzer runs.
TEST(OlderDeviceDatagramFuzz, MutatedDatagramsAreReadWithinTheirBytes) {
    std::mt19937 random(48);
    const std::string ids[] = {"Drune_U1", "Parvo_7B", "Drune_3A"};
    const std::uint16_t opCodes[] = {0, 1, 109, 201, 513};
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> input(random() % 64, 0);
        const std::string& id = ids[round % 3];
        for (std::size_t i = 0; i < input.size(); ++i)
            input[i] = i < 8 ? static_cast<std::uint8_t>(id[i])
                             : static_cast<std::uint8_t>(random() % 3 ? random() % 8 : random());
        if (input.size() >= 10) {
            const std::uint16_t opCode = opCodes[random() % 5];
            input[8] = opCode & 0xFF;
            input[9] = opCode >> 8;
        }
        if (!input.empty()) input[0] = static_cast<std::uint8_t>(random());  // also the cut
        olderDatagramFuzzOne(input.data(), input.size());
    }
}
