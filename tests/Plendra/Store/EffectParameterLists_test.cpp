#include "Store/EffectParameterLists.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Plendra;
using P = EffectParameterName;

namespace {

// Readers racing for the first read all get the one list, in its order.
TEST(EffectParameterListsConcurrency, EveryReaderGetsTheSameListInOrder) {
    using List = const std::vector<EffectParameterName>* (*)();
    struct Case {
        List read;
        std::vector<EffectParameterName> expected;
    };
    const Case cases[] = {
        {[] { return &sparkleParameters(); }, {P::Size, P::Feather, P::FadeIn, P::FadeOut}},
        {[] { return &chaserParameters(); }, {P::Size, P::Feather, P::Bounce, P::GoOutside}},
        {[] { return &sparkleSpeedTimeProperties(); }, {P::Time, P::Speed}},
        {[] { return &chaserSpeedTimeProperties(); }, {P::Time, P::Speed}},
    };
    for (const auto& c : cases) {
        const std::vector<EffectParameterName>* seen[4] = {};
        std::vector<std::thread> readers;
        for (auto& s : seen) readers.emplace_back([&s, &c] { s = c.read(); });
        for (auto& t : readers) t.join();
        for (auto* s : seen) {
            EXPECT_EQ(s, seen[0]);
            EXPECT_EQ(*s, c.expected);
        }
    }
    // Two lists with the same elements are still two constants.
    EXPECT_NE(&sparkleSpeedTimeProperties(), &chaserSpeedTimeProperties());
}

}  // namespace
