// The answer fuzz entry over generated chunk sequences, a bounded number of them: whole
// answers in any order, with chunks of other senders, repeated, cut short or forged between
// them. The entry aborts on a broken rule, so passing means every record kept its cap and
// every answer was whole. (The assembly's own cases, over loopback: Qor_InterCom_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "fuzz/InterComReplyFuzzOne.h"

namespace {

using Bytes = std::vector<uint8_t>;

void put(Bytes& input, uint16_t index, uint16_t count, uint16_t length, uint8_t sender) {
    for (uint16_t v : {index, count, length}) {
        input.push_back(uint8_t(v));
        input.push_back(uint8_t(v >> 8));
    }
    input.push_back(sender);
}

}  // namespace

// Every whole answer is taken, whatever chunks come between its own; every cut one keeps the
// rules too.
TEST(InterComReplyFuzz, GeneratedChunkSequencesBreakNoRule) {
    std::mt19937 random(20270103);
    for (int round = 0; round < 2000; ++round) {
        Bytes input;
        const uint16_t count = uint16_t(1 + random() % 6);
        std::vector<uint16_t> order(count);
        for (uint16_t i = 0; i < count; ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), random);
        for (uint16_t index : order) {
            const bool last = index + 1 == count;
            put(input, index, count, last ? uint16_t(1 + random() % 400) : 400, 0);
            switch (random() % 5) {
                case 0:  // a forged chunk
                    put(input, uint16_t(random()), uint16_t(random()), uint16_t(random()),
                        uint8_t(random()));
                    break;
                case 1:  // the same chunk again, maybe shorter
                    put(input, index, count, uint16_t(random() % 401), 0);
                    break;
                case 2:  // another sender's
                    put(input, index, count, 400, 1);
                    break;
                default:
                    break;
            }
        }
        const bool cut = random() % 4 == 0;
        if (cut) input.resize(random() % (input.size() + 1));
        const bool taken = InterComReplyFuzz::fuzzOne(input.data(), input.size());
        if (!cut) {
            EXPECT_TRUE(taken) << "round " << round;
        }
    }
}
