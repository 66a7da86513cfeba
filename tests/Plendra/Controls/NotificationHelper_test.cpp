/*
 * Checks that handlers run in the order they were added, and that an observation stops its handler
 * when it is reset, even in the middle of a post.
 */
#include "Controls/NotificationHelper.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Plendra::NotificationHelper;

TEST(NotificationHelper, HandlersRunInOrderWhileObservedAndMayStopDuringAPost) {
    NotificationHelper centre;
    std::vector<int> ran;
    // Declared before the first handler, which captures it by reference, and empty until the
    // second observer exists.
    std::optional<NotificationHelper::Observation> second;
    auto first = centre.observe("A", [&] {
        ran.push_back(1);
        second.reset();  // stops a later observer of the same post
    });
    second = centre.observe("A", [&] { ran.push_back(2); });
    auto other = centre.observe("B", [&] { ran.push_back(3); });
    centre.post("A");
    EXPECT_EQ(ran, (std::vector<int>{1}));
    EXPECT_EQ(centre.observerCount("A"), 1u);
    // Moved observations keep observing; a reset one does not.
    NotificationHelper::Observation moved = std::move(first);
    // The first handler resets second again here, which does nothing on an empty optional.
    centre.post("A");
    EXPECT_EQ(ran, (std::vector<int>{1, 1}));
    moved.reset();
    centre.post("A");
    centre.post("none");
    EXPECT_EQ(ran, (std::vector<int>{1, 1}));
    EXPECT_EQ(centre.observerCount("B"), 1u);
}

}  // namespace
