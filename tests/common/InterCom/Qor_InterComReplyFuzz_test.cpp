// The answer fuzz entry over generated chunk sequences, a bounded number of them: whole
// answers in any order, with chunks of other senders, repeated, cut short or forged between
// them. The entry aborts on a broken rule, so passing means every record kept its cap and
// every answer was whole.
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

// A whole answer out of order, between another sender's chunks, is taken once, every chunk
// at its place.
TEST(InterComReplyFuzz, AWholeAnswerIsTakenWhateverComesBetween) {
    std::vector<uint8_t> record;
    InterComReplyFuzz::Probe reply(record);
    InterComReplyFuzz::Chunk chunk{};
    auto send = [&](uint16_t index, uint16_t count, uint16_t length, uint64_t sender) {
        chunk.chunkIndex = index;
        chunk.chunkCount = count;
        chunk.dataLength = length;
        std::fill(std::begin(chunk.data), std::end(chunk.data), uint8_t(index));
        reply.addDeviceConfigurationReplyDatagram(chunk, sender);
    };
    send(2, 3, 100, 1);
    send(0, 3, 400, 2);  // another sender's
    send(0, 3, 400, 1);
    EXPECT_FALSE(reply.replied());
    send(1, 3, 400, 1);
    ASSERT_TRUE(reply.replied());
    EXPECT_EQ(record.size(), 900u);
    EXPECT_EQ(record[399], 0);
    EXPECT_EQ(record[400], 1);
    EXPECT_EQ(record[899], 2);
    EXPECT_EQ(reply.getInstanceID(), 1u);
}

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
        if (random() % 4 == 0) input.resize(random() % (input.size() + 1));
        InterComReplyFuzz::fuzzOne(input.data(), input.size());
    }
}
