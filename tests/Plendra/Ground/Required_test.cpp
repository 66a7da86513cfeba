/*
 * Checks a wrapper whose value must be given when the owning struct is built, even if that value
 * is empty. The compile-time checks refuse default construction, and the test then follows values
 * through copying, assignment and reading out.
 */
#include "Ground/Required.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>

using namespace Plendra;

namespace {

struct Links {
    Required<std::function<int(int)>> call;
    Required<std::string> host;
    Required<std::string*> shown;
};

}  // namespace

static_assert(!std::is_default_constructible_v<Links>, "`{}` leaves the links out");
static_assert(!std::is_default_constructible_v<Required<std::function<void()>>>);
static_assert(!std::is_default_constructible_v<Required<int*>>);

// A copy, kept or handed on, is the value given: a given nullptr stays empty and a set
// callback is not wrapped again.
TEST(Required, CopiesAndHandsOnTheValueItWasGiven) {
    std::string shown = "list";
    Links set{.call = [](int i) { return i + 1; }, .host = "127.0.0.1", .shown = &shown};
    Links copy = set;
    EXPECT_EQ(copy.call(1), 2);
    EXPECT_EQ(copy.host, "127.0.0.1");
    // The copy owns its callback: 2 gives 6 here but still 3 in the original.
    copy.call = [](int i) { return i * 3; };
    EXPECT_EQ(copy.call(2), 6);
    EXPECT_EQ(set.call(2), 3);
    EXPECT_EQ(copy.shown->size(), 4u);
    EXPECT_EQ(copy.shown.value(), &shown);

    Links unset{.call = nullptr, .host = std::string(), .shown = nullptr};
    Links unsetCopy = unset;
    EXPECT_FALSE(unsetCopy.call);
    // A std::function wrapped around an empty one would test as set, so emptiness is checked after
    // handing on too.
    const std::function<int(int)> handed = unsetCopy.call.value();
    EXPECT_FALSE(handed);
    EXPECT_TRUE(unsetCopy.host.empty());
    EXPECT_FALSE(unsetCopy.shown);
}
