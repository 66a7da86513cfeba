/*
 * Checks the conversions between a scene's running counter, which starts at 0, and its index, for
 * plain and paged numbering. The cases go from counter to index and back, then step the object's
 * own cursor with ++, goNextpage and getIndexAndNext. That cursor keeps its place between calls,
 * so init has to rewind it before a new walk.
 */
#include <gtest/gtest.h>

#include "StandAlone/Qor_PageSceneIndex.h"
#include "StandAlone/Qor_SimpleSceneIndex.h"

namespace {

constexpr uint32_t kInvalid = Qor_SceneIndex::Invalid;

TEST(SceneIndex, SimpleAndSimplest) {
    Qor_SimpleSceneIndex simple(10);
    Qor_SimplestSceneIndex simplest(10);
    for (uint32_t n = 0; n < 10; ++n) {
        EXPECT_EQ(simple.getIndexForCounter(n), n + 1);
        EXPECT_EQ(simplest.getIndexForCounter(n), n);
    }
    EXPECT_EQ(simple.getMaxIndex(), 10u);
    EXPECT_EQ(simple.getIndexForCounter(10), kInvalid);
    EXPECT_EQ(simple.getEnglishNameForIndex(3), " Scene 3");
    EXPECT_EQ(simplest.getEnglishNameForIndex(0), " Scene 1");
    EXPECT_EQ(simple.getCounterForIndex(11), kInvalid);
    EXPECT_EQ(simple.getIndexforPageAndSceneIndex(1, 0), kInvalid);
}

TEST(SceneIndex, Paged) {
    Qor_PageSceneIndex paged(24, 8, 10);
    // With 8 scenes per page and a stride of 10, counter 23 is page 2, place 7, so its index is 2
    // * 10 + 7 + 1 = 28.
    struct Case {
        uint32_t counter, index;
    } cases[] = {{0, 1}, {7, 8}, {8, 11}, {23, 28}, {24, kInvalid}};
    for (const Case& c : cases) {
        EXPECT_EQ(paged.getIndexForCounter(c.counter), c.index) << c.counter;
        if (c.index != kInvalid) {
            EXPECT_EQ(paged.getCounterForIndex(c.index), c.counter);
        }
    }
    EXPECT_EQ(paged.getPageForScene(11), 1u);
    EXPECT_EQ(paged.getEnglishNameForIndex(11), "Page B1 Scene 1");
    // Index 51 lies on page 50 / 10 = 5. Letters run from A to E before the number rises, so page
    // 5 is A2 and page 9 is E2.
    EXPECT_EQ(paged.getEnglishNameForIndex(51), "Page A2 Scene 1");
    EXPECT_EQ(paged.getEnglishNameForIndex(91), "Page E2 Scene 1");
    EXPECT_EQ(paged.getIndexforPageAndSceneIndex(2, 9), 30u);
    EXPECT_EQ(paged.getIndexforPageAndSceneIndex(2, 10), kInvalid);
    EXPECT_FALSE(paged.isValidIndex(0));
}

TEST(SceneIndex, GoNextPage) {
    Qor_PageSceneIndex paged(24, 8, 10);
    for (int i = 0; i < 3; ++i) ++paged;
    EXPECT_TRUE(paged.goNextpage());
    EXPECT_EQ(paged.getCounter(), 8u);
    paged.init();
    // Counter 20 is on page 2, the last one, so there is no page to move to.
    for (int i = 0; i < 20; ++i) ++paged;
    EXPECT_FALSE(paged.goNextpage());
    // The walk of a device's scenes.
    paged.init();
    uint32_t count = 0, last = 0;
    while (paged.isSceneIndexValid()) {
        last = paged.getIndexAndNext();
        ++count;
    }
    EXPECT_EQ(count, 24u);
    EXPECT_EQ(last, 28u);
}

}  // namespace
