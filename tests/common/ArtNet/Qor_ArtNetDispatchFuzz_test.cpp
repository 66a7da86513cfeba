/*
 * Feeds 3000 generated packets to the shared fuzz entry; the fixed seed repeats the same inputs
 * each run, and there are no expectations here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "ArtNetDispatchFuzzOne.h"

// The fuzz entry over mutated Art-Net packets, so the tests run what the fuzzer runs.
TEST(ArtNetDispatchFuzz, MutatedPacketsAreDroppedOrTakenWithinTheirBytes) {
    std::mt19937 random(46);
    const uint16_t opCodes[] = {0x2000, 0x2100, 0x5000, 0xF900, 0x6000, 0x1234};
    for (int round = 0; round < 3000; ++round) {
        const uint16_t opCode = opCodes[round % 6];
        // Sizes run from 1 to 700; byte 0 is random and the packet starts at byte 1.
        std::vector<uint8_t> input(1 + random() % 700, 0);
        input[0] = static_cast<uint8_t>(random());
        const char id[] = "Art-Net";
        std::memcpy(input.data() + 1, id, std::min<size_t>(8, input.size() - 1));
        if (input.size() > 10) {
            // Low byte first: 0x5000 is stored as 0x00, 0x50.
            input[9] = static_cast<uint8_t>(opCode & 0xFF);
            input[10] = static_cast<uint8_t>(opCode >> 8);
        }
        for (size_t i = 11; i < input.size(); ++i)
            input[i] = static_cast<uint8_t>(random() % 4 ? random() % 8 : random());
        artNetDispatchFuzzOne(input.data(), input.size());
    }
}
