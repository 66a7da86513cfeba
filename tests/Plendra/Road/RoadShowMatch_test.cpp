#include "RoadShowMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using PlendraRoad::DmxFrame;

// A triangle on one channel over 4 s, steps of 40 ms each fading from the one before.
NsaShowDecoder::Scene triangleScene() {
    NsaShowDecoder::Scene scene;
    scene.name = "triangle";
    scene.firstChannel = 1;
    for (int k = 0; k < 100; ++k) {
        NsaShowDecoder::Step step;
        step.fadeMs = 40;
        step.values = {uint8_t(k < 50 ? k * 5 : (100 - k) * 5)};
        scene.steps.push_back(step);
    }
    return scene;
}

double triangle(double ms) {
    const double k = std::fmod(ms / 40, 100);
    return k < 50 ? k * 5 : (100 - k) * 5;
}

// The frames a sender at a 40 ms clock sends from the tap at `tap` ms: each tick sends what was
// computed as the tick before went out. Beats in `skipped` are not sent (the clock was late);
// frames in `lost` leave but never reach the device.
std::vector<DmxFrame> sent(uint64_t tap, int ticks, const std::vector<int>& skipped,
                           const std::vector<int>& lost) {
    std::vector<DmxFrame> frames;
    uint64_t computed = tap;
    for (int n = 1; n <= ticks; ++n) {
        if (std::find(skipped.begin(), skipped.end(), n) != skipped.end()) continue;
        const uint64_t at = tap + uint64_t(n) * 40;
        DmxFrame frame;
        frame.universe = 0;
        frame.stamp = at;
        frame.values.assign(512, 0);
        frame.values[0] = uint8_t(std::lround(triangle(double(computed - tap))));
        if (std::find(lost.begin(), lost.end(), n) == lost.end()) frames.push_back(frame);
        computed = at;
    }
    return frames;
}

}  // namespace

// Live ticks are placed by the times they were sent at, not counted: beats the sender skipped
// under load and frames the device missed leave every other tick compared with the card at its
// own time. Counted, the ticks after two skipped beats were compared 80 ms off.
TEST(RoadShowMatch, TicksArePlacedByTheirStampsThroughSkippedBeatsAndLostFrames) {
    const NsaShowDecoder::Scene scene = triangleScene();
    const struct {
        const char* name;
        std::vector<int> skipped, lost;
    } cases[] = {
        {"steady", {}, {}},
        {"two beats skipped in a row", {40, 41}, {}},
        {"beats skipped here and there", {30, 77, 78, 120, 121, 122}, {}},
        {"frames lost", {}, {12, 13, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto frames = sent(5000, 270, c.skipped, c.lost);
        const PlendraRoad::SceneMatch m =
            PlendraRoad::matchScene(scene, PlendraRoad::liveTicks(frames));
        EXPECT_EQ(m.frames, frames.size());
        EXPECT_EQ(m.matching, m.frames) << m.firstMismatch << m.laterMismatches;
        EXPECT_LE(m.offset, 5);
    }
}

// The check still sees a device that plays something else: the triangle at half its height.
TEST(RoadShowMatch, FramesThatDifferFromTheCardAreCounted) {
    auto frames = sent(5000, 150, {}, {});
    for (DmxFrame& f : frames) f.values[0] = uint8_t(f.values[0] / 2);
    const PlendraRoad::SceneMatch m =
        PlendraRoad::matchScene(triangleScene(), PlendraRoad::liveTicks(frames));
    EXPECT_LT(m.matching, m.frames / 2);
    EXPECT_FALSE(m.firstMismatch.empty());
}
