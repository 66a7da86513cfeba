#include "Ground/LargePageSlots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace PlendraTest {
namespace {

using namespace Plendra;

// Enough slots to fill the small chunks and several large ones: each slot keeps what was
// written into it, on its own line, and a slot given back is the next one taken.
TEST(LargePageSlotsTest, SlotsLieApartOnLinesAndAreTakenAgain) {
    LargePageSlots slots(100);
    EXPECT_EQ(slots.slotBytes(), 128u);
    std::vector<uint8_t*> taken;
    for (size_t k = 0; k < 40000; ++k) {
        auto* slot = static_cast<uint8_t*>(slots.take());
        ASSERT_EQ(reinterpret_cast<uintptr_t>(slot) % LargePageSlots::kLine, 0u) << k;
        std::memset(slot, int(k & 0xff), slots.slotBytes());
        taken.push_back(slot);
    }
    for (size_t k = 0; k < taken.size(); ++k) {
        ASSERT_EQ(taken[k][0], uint8_t(k & 0xff)) << k;
        ASSERT_EQ(taken[k][slots.slotBytes() - 1], uint8_t(k & 0xff)) << k;
    }
    EXPECT_EQ(std::set<uint8_t*>(taken.begin(), taken.end()).size(), taken.size());

    slots.give(taken[7]);
    slots.give(taken[3]);
    EXPECT_EQ(slots.take(), taken[3]);
    EXPECT_EQ(slots.take(), taken[7]);
    for (uint8_t* slot : taken) slots.give(slot);
}

struct Counted {
    explicit Counted(int value, int& alive) : value(value), alive(alive) { ++alive; }
    ~Counted() { --alive; }
    int value;
    int& alive;
};

struct alignas(128) Wide {
    double values[16] = {};
};

// Objects made in the slots are built with their arguments, end with their last owner (a weak
// owner may outlive them), and a type aligned past a line still gets its alignment.
TEST(LargePageSlotsTest, SharedObjectsLiveAndEndAsMadeByTheHeap) {
    int alive = 0;
    std::weak_ptr<Counted> watcher;
    {
        std::vector<std::shared_ptr<Counted>> made;
        for (int k = 0; k < 1000; ++k) made.push_back(makeInLargePageSlots<Counted>(k, alive));
        EXPECT_EQ(alive, 1000);
        EXPECT_EQ(made[999]->value, 999);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(made[5].get()) % alignof(Counted), 0u);
        watcher = made[0];
    }
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(watcher.expired());
    watcher.reset();

    auto wide = makeInLargePageSlots<Wide>();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide.get()) % alignof(Wide), 0u);
    EXPECT_EQ(wide->values[15], 0.0);
}

}  // namespace
}  // namespace PlendraTest
