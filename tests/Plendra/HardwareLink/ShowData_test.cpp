/*
 * Checks the list of areas and scenes chosen for a show: how adding, removing, reindexing and
 * trimming change it, and how the total time follows. The first test runs as one sequence on the
 * same data, so each expectation depends on the steps before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HardwareLink/NSAShowData.h"

using namespace Plendra;

namespace {

// One row per area: its index first, then its scene indexes, so {1, 0, 2} is area 1 with scenes 0
// and 2.
std::vector<std::vector<int64_t>> layout(const NSAShowData& data) {
    std::vector<std::vector<int64_t>> out;
    for (const auto& a : data.showAreas) {
        out.push_back({a->areaIndex});
        for (const auto& s : a->scenes) out.back().push_back(s->sceneIndex);
    }
    return out;
}

TEST(NSAShowData, AreasKeepTheirChannelsAndScenesTheirOrder) {
    NSAShowData data;
    data.currentTotalShowChannels = 8;
    int asked = 0;
    const auto used = [&] {
        ++asked;
        return std::vector<int64_t>{2, 3, 9, -1};
    };
    data.addShowScene(1, 2, "Back", "c", 1000, used);
    data.addShowScene(0, 1, "Global", "b", 1000, used);
    data.addShowScene(1, 0, "Back", "a", 2000, used);
    // Area 0 takes every channel without asking, and area 1 asks only for its first scene.
    EXPECT_EQ(asked, 1);  // the area's channels as first computed
    EXPECT_EQ(layout(data), (std::vector<std::vector<int64_t>>{{1, 0, 2}, {0, 1}}));
    EXPECT_EQ(data.area(0)->affectedChannels, std::vector<bool>(8, true));
    // Channels 9 and -1 lie outside the 8 channels and are dropped.
    EXPECT_EQ(data.area(1)->affectedChannels,
              (std::vector<bool>{false, false, true, true, false, false, false, false}));
    EXPECT_DOUBLE_EQ(data.totalTimeForAllScenes, 4000);
    EXPECT_DOUBLE_EQ(data.progressIncrement, 25.0 / 100);

    data.removeShowScene(0, 1);  // its last scene: the area goes
    EXPECT_EQ(layout(data), (std::vector<std::vector<int64_t>>{{1, 0, 2}}));
    data.removeShowScene(1, 7);  // nothing of that index
    EXPECT_DOUBLE_EQ(data.totalTimeForAllScenes, 3000);

    // Reordered: the scene that was at 2 is now at 0, and so on.
    data.area(1)->reindexScenes({2, 1, 0});
    // The indexes look unchanged because old 2 became 0 and old 0 became 2; the name shows that
    // the scenes swapped places.
    EXPECT_EQ(layout(data), (std::vector<std::vector<int64_t>>{{1, 0, 2}}));
    EXPECT_EQ(data.area(1)->scenes[0]->name, "c");
    // A removal in the area renumbers the later scenes at once.
    data.sceneRemoved(1, 1);
    // Scene 1 was not in the show, yet its removal still moves scene 2 down to 1.
    EXPECT_EQ(layout(data), (std::vector<std::vector<int64_t>>{{1, 0, 1}}));

    data.clear();
    EXPECT_TRUE(data.showAreas.empty());
    // Without scenes the increment is no usable number.
    EXPECT_FALSE(std::isfinite(data.progressIncrement));
}

TEST(NSAShowData, TrimmingKeepsTheFirstAreasAndScenes) {
    struct Case {
        int areas, scenesEach;
        int64_t maxAreas, maxScenes;
        std::vector<size_t> kept;
    };
    // The scene limit is shared by all areas in order: 3 areas of 5 with limits 2 and 8 keep 5 and
    // 3. An area left with no scenes goes too.
    const Case cases[] = {
        {3, 5, 2, 8, {5, 3}}, {1, 20, 4, 10, {10}}, {3, 2, 3, 6, {2, 2, 2}},
        {2, 3, 4, 4, {3, 1}}, {3, 1, 0, 5, {}},     {2, 2, 2, 0, {}},
    };
    for (const auto& c : cases) {
        NSAShowData data;
        for (int a = 0; a < c.areas; ++a)
            for (int s = 0; s < c.scenesEach; ++s) data.addShowScene(a, s, "A", "S", 400);
        data.trimToCapacity(c.maxAreas, c.maxScenes);
        std::vector<size_t> kept;
        for (const auto& a : data.showAreas) {
            kept.push_back(a->scenes.size());
            EXPECT_EQ(a->scenes.back()->sceneIndex, int64_t(a->scenes.size()) - 1);
        }
        EXPECT_EQ(kept, c.kept) << c.areas << "x" << c.scenesEach;
    }
}

}  // namespace
