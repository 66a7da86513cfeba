#include "Tarnwick/SoftwareStrobe.h"

#include <gtest/gtest.h>

#include <limits>

using Tarnwick::SoftwareStrobe;

namespace {

// The interval is worked out in floating point, so any speed gives one, past the range too.
TEST(TarnwickSoftwareStrobe, EverySpeedGivesAnIntervalOnTheLine) {
    const struct {
        int64_t speed;
        double interval;
    } cases[] = {
        {0, 700.0},
        {65025, 60.0},
        {-65025, 1340.0},
        {std::numeric_limits<int64_t>::min(),
         640.0 * (65025.0 + 9223372036854775808.0) / 65025.0 + 60.0},
        {std::numeric_limits<int64_t>::max(),
         640.0 * (65025.0 - 9223372036854775807.0) / 65025.0 + 60.0},
    };
    for (const auto& c : cases) {
        SoftwareStrobe strobe;
        strobe.setSpeed(c.speed);
        EXPECT_DOUBLE_EQ(strobe.getCurrentFlashInterval(), c.interval) << c.speed;
        strobe.tick();
    }
}

}  // namespace
