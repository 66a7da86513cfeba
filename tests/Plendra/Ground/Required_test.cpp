#include "Ground/Required.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>

using namespace Plendra;

namespace {

struct TwoLinks {
    Required<std::function<int(int)>> call;
    Required<std::string> host;
};

}  // namespace

static_assert(!std::is_default_constructible_v<TwoLinks>, "`{}` leaves the links out");
static_assert(!std::is_default_constructible_v<Required<std::function<void()>>>);

// A copy, kept or handed on, is the value given: a given nullptr stays empty and a set
// callback is not wrapped again.
TEST(Required, CopiesAndHandsOnTheValueItWasGiven) {
    TwoLinks set{.call = [](int i) { return i + 1; }, .host = "127.0.0.1"};
    TwoLinks copy = set;
    EXPECT_EQ(copy.call(1), 2);
    EXPECT_EQ(copy.host, "127.0.0.1");
    copy.call = [](int i) { return i * 3; };
    EXPECT_EQ(copy.call(2), 6);
    EXPECT_EQ(set.call(2), 3);

    TwoLinks unset{.call = nullptr, .host = std::string()};
    TwoLinks unsetCopy = unset;
    EXPECT_FALSE(unsetCopy.call);
    const std::function<int(int)> handed = unsetCopy.call.value();
    EXPECT_FALSE(handed);
    EXPECT_TRUE(unsetCopy.host.empty());
}
