#include "Effects/DmxUniverseBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace PlendraTest {
namespace {

using Plendra::DmxUniverseBuffer;

// A run of channels: those within 0..511 take their values, a negative value keeps its
// channel's, a value past a byte keeps its low byte, and the run may start or end outside the
// universe, or lie wholly outside it.
TEST(DmxUniverseBufferTest, ARunWritesOnlyItsChannelsWithinTheUniverse) {
    struct Case {
        const char* what;
        int64_t first;
        size_t count;
    };
    const int64_t most = std::numeric_limits<int64_t>::max();
    const int64_t least = std::numeric_limits<int64_t>::min();
    const Case cases[] = {
        {"within", 100, 40},         {"from before 0", -7, 30},   {"past 511", 490, 40},
        {"over the whole", -3, 600}, {"wholly before", -50, 50},  {"wholly after", 512, 20},
        {"far before", least, 40},   {"far after", most - 3, 40}, {"none", 5, 0},
        {"the last one", 511, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int16_t> values(c.count);
        for (size_t k = 0; k < c.count; ++k)
            values[k] = k % 5 == 2 ? int16_t(-1) : k % 7 == 3 ? int16_t(300 + k) : int16_t(k % 256);
        DmxUniverseBuffer buffer;
        for (int64_t ch = 0; ch < DmxUniverseBuffer::kSize; ++ch) buffer.setValue(ch, 9);
        buffer.setValues(c.first, values.data(), c.count);
        const auto bytes = buffer.snapshot();
        for (int64_t ch = 0; ch < DmxUniverseBuffer::kSize; ++ch) {
            int want = 9;
            // The place in the run of this channel, counted without overflow.
            const bool inRun = c.first <= ch && uint64_t(ch) - uint64_t(c.first) < c.count;
            if (inRun) {
                const int16_t v = values[size_t(uint64_t(ch) - uint64_t(c.first))];
                if (v >= 0) want = uint8_t(v);
            }
            ASSERT_EQ(bytes[size_t(ch)], want) << "channel " << ch;
        }
    }
}

}  // namespace
}  // namespace PlendraTest
