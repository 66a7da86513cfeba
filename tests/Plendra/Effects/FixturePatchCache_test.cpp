#include "Effects/FixturePatchCache.h"

#include <gtest/gtest.h>

#include <cstring>

#include "EffectTestSupport.h"

namespace PlendraTest {
namespace {

class FixturePatchCacheTest : public EffectTest {};

// Fixtures of a few names met in turn: each entry's letters are its own name's, however the
// names before it ran.
TEST_F(FixturePatchCacheTest, EachEntryTakesTheLettersOfItsOwnName) {
    const char* names[] = {"RGB", "RGB", "D", "RGBW", "RGB", "D"};
    std::vector<Tarnwick::Fixture::Ref> made;
    for (size_t k = 0; k < std::size(names); ++k)
        made.push_back(make(names[k], rgbLibrary(), 0, int64_t(k) * 3));
    FixturePatchCache cache;
    cache.nextFrame();
    for (size_t k = 0; k < made.size(); ++k) {
        const auto& patch = cache.patchOf(*made[k]);
        const ChannelLetters expected = ChannelLetters::of(names[k]);
        EXPECT_EQ(std::memcmp(&patch.letters, &expected, sizeof expected), 0) << k;
        EXPECT_EQ(patch.address, int64_t(k) * 3) << k;
        EXPECT_EQ(patch.channels.size(), 3u) << k;
    }
}

}  // namespace
}  // namespace PlendraTest
