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

// Unregisters the fixture and lets it go: nothing holds it then.
void destroy(Tarnwick::Fixture::Ref& fixture) {
    fixture->deleteFixture();
    fixture.reset();
}

// Fixtures made again and again, as a project's effects make theirs anew, leave no entries
// behind: the gone ones' are given up as new ones come, at the latest once the entries reach
// twice those held at the last giving up (a new fixture made where a gone one was takes its
// entry at once, but where the heap puts it is not the cache's to know).
TEST_F(FixturePatchCacheTest, EntriesOfGoneFixturesAreGivenUp) {
    FixturePatchCache cache;
    cache.nextFrame();
    std::vector<Tarnwick::Fixture::Ref> live;
    for (int round = 0; round < 8; ++round) {
        for (auto& fixture : live) destroy(fixture);
        live.clear();
        for (int k = 0; k < 300; ++k) {
            live.push_back(make("RGB", rgbLibrary(), 0, k));
            cache.patchOf(*live.back());
        }
        EXPECT_LE(cache.size(), 2 * live.size()) << "round " << round;
    }
    destroy(live.front());
    cache.dropGone();
    EXPECT_EQ(cache.size(), live.size() - 1);
}

// A fixture made after another went takes the gone one's entry: it reads its own patch, in
// the same frame too, and an entry kept for the gone fixture is not the new one's.
TEST_F(FixturePatchCacheTest, AFixtureMadeAfterAnotherWentReadsItsOwnPatch) {
    using TarnwickTest::channel;
    const auto four = TarnwickTest::library(
        {{channel(25, "Red"), channel(26, "Green"), channel(27, "Blue"), channel(29, "White")}});
    FixturePatchCache cache;
    cache.nextFrame();
    auto gone = make("RGBW", four, 1, 40);
    FixturePatchCache::Patch& kept = cache.entryOf(*gone);
    EXPECT_EQ(cache.patchOf(*gone).universe, 1);
    destroy(gone);
    cache.dropGone();
    EXPECT_EQ(cache.size(), 0u);
    auto made = make("RGB", rgbLibrary(), 0, 7);
    const auto& patch = cache.patchOf(*made);
    EXPECT_EQ(&patch, &kept) << "the gone entry's place is taken again";
    EXPECT_TRUE(FixturePatchCache::heldBy(kept, *made));
    EXPECT_EQ(patch.universe, 0);
    EXPECT_EQ(patch.address, 7);
    EXPECT_EQ(patch.name, "RGB");
    EXPECT_EQ(patch.channels.size(), 3u);
    EXPECT_TRUE(patch.channels.plainRgb());
    const ChannelLetters expected = ChannelLetters::of("RGB");
    EXPECT_EQ(std::memcmp(&patch.letters, &expected, sizeof expected), 0);
}

// A caller keeping an entry of a gone fixture reads its fixture's own patch through the engine
// and leaves the fixture that entry serves now as it is.
TEST_F(FixturePatchCacheTest, AnEntryKeptForAGoneFixtureIsLookedUpAgain) {
    auto gone = make("RGB", rgbLibrary(), 1, 10);
    FixturePatchCache::Patch* kept = nullptr;
    engine->patchOf(*gone, kept);
    ASSERT_NE(kept, nullptr);
    FixturePatchCache::Patch* keptForGone = kept;
    destroy(gone);
    // Enough new fixtures for the engine's cache to give up the gone one's entry.
    std::vector<Tarnwick::Fixture::Ref> others;
    for (int k = 0; k < 300; ++k) {
        others.push_back(make("RGB", rgbLibrary(), 0, 3 * k));
        engine->patchOf(*others.back());
    }
    const Tarnwick::Fixture* taker = keptForGone->fixture;
    ASSERT_NE(taker, nullptr) << "the gone entry's place is taken again";
    auto asker = make("D", TarnwickTest::library({{TarnwickTest::channel(1, "Dimmer")}}), 1, 99);
    const auto& patch = engine->patchOf(*asker, kept);
    EXPECT_NE(kept, keptForGone);
    EXPECT_EQ(patch.address, 99);
    EXPECT_EQ(keptForGone->fixture, taker);
    EXPECT_EQ(keptForGone->channels.size(), 3u);
    EXPECT_EQ(keptForGone->universe, 0);
}

}  // namespace
}  // namespace PlendraTest
