#include "OrbDevices/OrbNet/Discovery/Qor_OrbNetSenderBudget.h"

#include <gtest/gtest.h>

namespace {

int taken(Qor_OrbNetSenderBudget& budget, uint32_t sender, uint64_t nowMs, int tries) {
    int count = 0;
    for (int i = 0; i < tries; ++i) count += budget.take(sender, nowMs) ? 1 : 0;
    return count;
}

}  // namespace

// A burst, then the rate: a second later one more token a second, never more than the burst.
TEST(OrbNetSenderBudget, BurstThenRatePerSender) {
    Qor_OrbNetSenderBudget budget(2, 3, 8, 1);
    EXPECT_EQ(3, taken(budget, 1, 1000, 10));
    EXPECT_EQ(0, taken(budget, 1, 1400, 10));
    EXPECT_EQ(1, taken(budget, 1, 1500, 10));  // half a second at 2 a second
    EXPECT_EQ(3, taken(budget, 1, 60000, 10));
    // Another sender has a bucket of its own.
    EXPECT_EQ(3, taken(budget, 2, 60000, 10));
    // A clock that goes back refills nothing and takes nothing away.
    EXPECT_EQ(0, taken(budget, 2, 10, 10));
}

// Senders the table cannot hold share one bucket; idle senders make room again.
TEST(OrbNetSenderBudget, SendersBeyondTheTableShareOneBucket) {
    Qor_OrbNetSenderBudget budget(1, 2, 4, 1);
    for (uint32_t sender = 1; sender <= 4; ++sender) EXPECT_EQ(2, taken(budget, sender, 0, 5));
    EXPECT_EQ(4u, budget.getSenderCount());
    // New sources, as a forger that changes its address each time: two tokens in all.
    int shared = 0;
    for (uint32_t sender = 100; sender < 200; ++sender) shared += taken(budget, sender, 0, 1);
    EXPECT_EQ(2, shared);
    EXPECT_EQ(4u, budget.getSenderCount());
    // Once the first four have been quiet long enough to refill, new senders get their own.
    EXPECT_EQ(2, taken(budget, 500, 5000, 5));
    EXPECT_LE(budget.getSenderCount(), 4u);
    budget.clear();
    EXPECT_EQ(0u, budget.getSenderCount());
}
