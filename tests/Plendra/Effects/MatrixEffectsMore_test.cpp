#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include "EffectTestSupport.h"
#include "Effects/BouncingMatrixEffect.h"
#include "Effects/ButterflyMatrixEffect.h"
#include "Effects/FireMatrixEffect.h"
#include "Effects/GraphMatrixEffect.h"
#include "Effects/KnightRiderMatrixEffect.h"
#include "Effects/RainMatrixEffect.h"
#include "Effects/SweepMatrixEffect.h"
#include "MatrixTestPainter.h"

namespace PlendraTest {
namespace {

const ColorMix kA = ColorMix::rgb(255, 0, 0), kB = ColorMix::rgb(0, 255, 0),
               kC = ColorMix::rgb(0, 0, 255), kD = ColorMix::rgb(255, 255, 255);
const RgbaColor kRedDrop{1, 0, 0, 1};

class MatrixKindsTest : public MatrixEffectTest {};

TEST_F(MatrixKindsTest, GraphBars) {
    GraphMatrixEffect graph(*engine);
    graph.setColors({kA, kB, kC});
    auto& painter = painterOf(graph);
    struct Case {
        int pitch;
        size_t bars;
        double lastX;
    };
    for (auto c : {Case{1, 99, 98}, Case{10, 10, 90}, Case{0, 99, 98}, Case{-5, 99, 98}}) {
        graph.setParameter(EffectParameterName::Pitch, c.pitch);
        painter.calls.clear();
        graph.drawFrame(0, 0.3f);
        const auto bars = painter.ofKind("vertical");
        ASSERT_EQ(bars.size(), c.bars) << c.pitch;
        EXPECT_EQ(bars.back().args[0], c.lastX);
    }
    // Amplitude 0, offset 50: every bar on the middle line; bars alternate B, C over A.
    graph.setParameter(EffectParameterName::Pitch, 10);
    graph.setParameter(EffectParameterName::Amplitude, 0);
    graph.setParameter(EffectParameterName::Offset, 50);
    graph.setParameter(EffectParameterName::Height, 20);
    graph.setParameter(EffectParameterName::Width, 5);
    painter.calls.clear();
    graph.drawFrame(0, 0.7f);
    EXPECT_EQ(painter.calls[0].colors[0], (RgbaColor{1, 0, 0, 1}));
    const auto bars = painter.ofKind("vertical");
    for (size_t k = 0; k < bars.size(); ++k) {
        EXPECT_EQ(bars[k].args, (std::vector<double>{double(k) * 10, 40, 5, 20}));
        EXPECT_EQ(bars[k].colors[1].green, k % 2 == 0 ? 1 : 0);
        EXPECT_EQ(bars[k].locations, (MatrixPainter::Locations{0, 0.4, 0.6, 1}));
    }
    EXPECT_FLOAT_EQ(graph.curvePhasing, 2 * 0);  // phasing 0 from the layer
    // One colour step: only the background.
    graph.setColors({kA});
    painter.calls.clear();
    graph.drawFrame(0, 0.7f);
    EXPECT_TRUE(painter.ofKind("vertical").empty());
}

TEST_F(MatrixKindsTest, ButterflyWings) {
    ButterflyMatrixEffect fly(*engine);
    auto& painter = painterOf(fly);
    fly.setColors({kA, kB, kC, kD});
    struct Case {
        int angle;
        int64_t sectors;
    };
    for (auto c : {Case{10, 20}, Case{11, 60}, Case{50, 60}}) {
        fly.setParameter(EffectParameterName::Angle, c.angle);
        EXPECT_EQ(fly.subdivCount, c.sectors) << c.angle;
        EXPECT_EQ(fly.gradientColor.size(), size_t(c.sectors / 2 + 1));
    }
    EXPECT_EQ(fly.gradientColor.front(), (RgbaColor{0, 1, 0, 1}));  // B
    EXPECT_EQ(fly.gradientColor[15], (RgbaColor{0, 0, 1, 1}));      // C halfway
    EXPECT_EQ(fly.gradientColor.back(), (RgbaColor{1, 1, 1, 1}));   // D

    // p = 0.25 clockwise: wings start at 90 and 270 degrees; counter-clockwise at -90 and 90.
    struct Turn {
        int clockwise;
        double first, second;
    };
    for (auto t : {Turn{1, 90, 270}, Turn{0, -90, 90}}) {
        fly.setParameter(EffectParameterName::Clockwise, t.clockwise);
        painter.calls.clear();
        fly.drawFrame(0, 0.25f);
        const auto fans = painter.ofKind("fan");
        ASSERT_EQ(fans.size(), 2u);
        EXPECT_NEAR(fans[0].args[1] * 180 / std::numbers::pi, t.first, 1e-3);
        EXPECT_NEAR(fans[1].args[1] * 180 / std::numbers::pi, t.second, 1e-9);
        EXPECT_NEAR(fans[0].args[4], std::sqrt(2.0) * 50, 1e-3);  // to the corners
        EXPECT_EQ(fans[0].args[5], 50);
    }
    // Two colour steps: one sector of the second colour, not an empty fan.
    fly.setColors({kA, kB});
    EXPECT_EQ(fly.subdivCount, 1);
    ASSERT_EQ(fly.gradientColor.size(), 1u);
    EXPECT_EQ(fly.gradientColor[0], (RgbaColor{0, 1, 0, 1}));
    // One step: background only.
    fly.setColors({kA});
    painter.calls.clear();
    fly.drawFrame(0, 0.5f);
    EXPECT_TRUE(painter.ofKind("fan").empty());
}

TEST_F(MatrixKindsTest, SweepEdges) {
    SweepMatrixEffect sweep(*engine);
    auto& painter = painterOf(sweep);
    sweep.setColors({kA, kB, kC});
    EXPECT_EQ(sweep.totalSweepCount, 12);
    sweep.setColors({kA, kB, kC, kD});
    EXPECT_EQ(sweep.totalSweepCount, 4);
    sweep.setLoopDuration(4001);
    struct Case {
        int direction, change;
        float e;
        std::vector<double> rect;  // the part still in the current colour
    };
    for (const auto& c : std::vector<Case>{
             {0, 0, 2500, {50, 0, 50, 100}},   // from the left, half way
             {25, 0, 2500, {0, 50, 100, 50}},  // from the top
             {50, 0, 2500, {0, 0, 50, 100}},   // from the right
             {100, 0, 2500, {0, 0, 100, 50}},  // 100 is the bottom, as 75 is
             {0, 1, 250, {25, 0, 75, 100}},    // turning: sweep 0 from the left
             {0, 1, 1250, {0, 25, 100, 75}},   // sweep 1 from the top
             {0, 1, 3250, {0, 0, 100, 75}},    // sweep 3 from the bottom
             {0, 2, 1250, {25, 0, 75, 100}},   // a change value of 2 is off
         }) {
        sweep.direction = c.direction;
        sweep.changeDirection = c.change;
        painter.calls.clear();
        sweep.drawFrame(c.e, 0);
        const auto fills = painter.ofKind("fill");
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_EQ(fills[0].args, (std::vector<double>{0, 0, 100, 100}));
        EXPECT_EQ(fills[1].args, c.rect) << c.direction << " " << c.change << " " << c.e;
    }
    // At 2500 ms: step 3 comes in over step 2.
    sweep.direction = 0;
    sweep.changeDirection = 0;
    painter.calls.clear();
    sweep.drawFrame(2500, 0);
    EXPECT_EQ(painter.calls[0].colors[0], (RgbaColor{1, 1, 1, 1}));
    EXPECT_EQ(painter.calls[1].colors[0], (RgbaColor{0, 0, 1, 1}));
    // A loop shorter than the sweeps: each ms a sweep, no division by zero.
    sweep.setLoopDuration(3);
    painter.calls.clear();
    sweep.drawFrame(2, 0);
    EXPECT_EQ(painter.ofKind("fill").size(), 2u);
}

// A frame a whole number of loops after the start draws what the same place in the first loop
// draws, however long the show has played: at 20 hours a float of milliseconds is 8 ms coarse,
// so a sweep's last moments read as the next step and a bar leapt back to its start.
TEST_F(MatrixKindsTest, AFrameAfterHoursOfLoopsDrawsAsInTheFirstLoop) {
    constexpr double kLoop = 4000, kHour = 3'600'000, kStart = 100000;
    const auto view = addFixture(0);
    SweepMatrixEffect sweep(*engine);
    KnightRiderMatrixEffect rider(*engine);
    for (MatrixEffect* effect : std::initializer_list<MatrixEffect*>{&sweep, &rider}) {
        effect->setColors({kA, kB, kC, kD});
        effect->addFixture(fixtures.back());
        effect->addFixtureView(view);
        effect->setLoopDuration(float(kLoop));
        effect->start(kStart);
        effect->setPaused(false);
        for (const double into : {3.0, 999.0, 2507.5, 3999.0}) {
            const auto drawn = [&](double hours) {
                auto& painter = painterOf(*effect);
                painter.calls.clear();
                effect->updateFixtures(kStart + hours * kHour + into);
                std::vector<std::pair<std::vector<double>, RgbaColor>> fills;
                for (const auto& call : painter.ofKind("fill"))
                    fills.emplace_back(call.args, call.colors.at(0));
                return fills;
            };
            const auto first = drawn(0);
            ASSERT_FALSE(first.empty());
            for (const double hours : {6.0, 20.0, 24.0})
                EXPECT_EQ(drawn(hours), first) << (effect == &sweep ? "sweep " : "bar ") << hours
                                               << " h, " << into << " ms into the loop";
        }
    }
}

TEST_F(MatrixKindsTest, RainDrops) {
    RainMatrixEffect rain(*engine);
    auto& painter = painterOf(rain);
    rain.setParameter(EffectParameterName::Height, 10);
    rain.setParameter(EffectParameterName::TrailSize, 10);
    rain.setParameter(EffectParameterName::Width, 10);
    rain.setParameter(EffectParameterName::Number, 25);
    ASSERT_EQ(rain.dropList.size(), 25u);
    for (const auto& d : rain.dropList) {
        EXPECT_LT(d.pos.x, 100);
        EXPECT_LT(d.pos.y, 110);
        EXPECT_EQ(d.color, kRedDrop);  // fewer than two steps
    }
    rain.setColors({kA, kB});
    const auto first = rain.dropList[0].pos;
    for (const auto& d : rain.dropList) EXPECT_EQ(d.color, (RgbaColor{0, 1, 0, 1}));
    EXPECT_EQ(rain.dropList[0].pos, first);
    painter.calls.clear();
    rain.drawFrame(0, 0.5f);
    const auto drops = painter.ofKind("vertical");
    ASSERT_EQ(drops.size(), 25u);
    EXPECT_EQ(drops[0].args[2], 1);
    EXPECT_EQ(drops[0].args[3], 3);
    EXPECT_DOUBLE_EQ(drops[0].locations[1], 2.0 / 3);

    struct Case {
        int number;
        size_t drops;
    };
    // Past what the editor gives, the drops stop at 100.
    for (auto c : {Case{0, 0}, Case{-4, 0}, Case{32767, 100}}) {
        rain.setParameter(EffectParameterName::Number, c.number);
        EXPECT_EQ(rain.dropList.size(), c.drops) << c.number;
    }
}

TEST_F(MatrixKindsTest, FireFlamesAndPalette) {
    FireMatrixEffect fire(*engine);
    struct Case {
        int flames;
        size_t count;
    };
    // Past the editors' 0..100 the flames stay at 5 to 40.
    for (auto c : {Case{0, 5}, Case{50, 22}, Case{100, 40}, Case{32767, 40}, Case{-300, 5}}) {
        fire.setParameter(EffectParameterName::Flames, c.flames);
        EXPECT_EQ(fire.flameArray.size(), c.count) << c.flames;
    }
    for (auto [w, px] : {std::pair{0, 2.0f}, std::pair{100, 20.0f}}) {
        fire.setParameter(EffectParameterName::Width, w);
        EXPECT_FLOAT_EQ(fire.flameWidthPixel, px);
    }
    fire.speedProportion = 1;
    fire.setParameter(EffectParameterName::Width, 50);
    EXPECT_FLOAT_EQ(fire.minTickIntervalMillis, 20);
    EXPECT_FLOAT_EQ(1 / fire.flameProportionPerMillis, 100);

    // A flame at column 3, 11 columns wide, wraps round to 99 (and 98 at value 0).
    fire.flameArray = {{3, 0.25f}};
    fire.flamesInUseCount = 1;
    fire.updateFlames(0);
    std::set<int64_t> hot;
    for (int64_t c = 0; c < 100; ++c)
        if (fire.heat(101, c) > 0) hot.insert(c);
    EXPECT_EQ(hot, (std::set<int64_t>{99, 0, 1, 2, 3, 4, 5, 6, 7, 8}));

    fire.setColors({kA, kB, kC});
    EXPECT_EQ(fire.paletteColor[0], (RgbaColor{1, 0, 0, 1}));
    EXPECT_EQ(fire.paletteColor[63], (RgbaColor{0, 1, 0, 1}));
    EXPECT_EQ(fire.paletteColor[127], (RgbaColor{0, 0, 1, 1}));
    EXPECT_NEAR(fire.paletteColor[254].blue, 1.0 / 128, 1e-6);  // towards black
    EXPECT_EQ(fire.paletteColor[255], RgbaColor::white());
}

TEST_F(MatrixKindsTest, FireStepsInTicks) {
    FireMatrixEffect fire(*engine);
    fire.setColors({kA, kB, kC, kD});
    fire.startUp = 1;
    fire.setParameter(EffectParameterName::StartUp, 1);
    fire.resetFire();
    auto& painter = painterOf(fire);
    fire.drawFrame(1000, 0);  // the first frame: dt 0, nothing rendered
    EXPECT_TRUE(painter.ofKind("render").empty());
    EXPECT_EQ(fire.flamesInUseCount, 0u);
    fire.drawFrame(1010, 0);  // under the 60 ms tick
    EXPECT_TRUE(painter.ofKind("render").empty());
    fire.drawFrame(1060, 0);
    fire.drawFrame(1120, 0);
    EXPECT_EQ(painter.ofKind("render").size(), 2u);
    EXPECT_EQ(fire.flamesInUseCount, 2u);  // one more flame each step
    // Time going back with start-up on: cold again.
    fire.drawFrame(500, 0);
    EXPECT_EQ(fire.flamesInUseCount, 0u);
}

TEST_F(MatrixKindsTest, BouncingBalls) {
    BouncingMatrixEffect bounce(*engine);
    EXPECT_FALSE(isMatrixEffect(bounce));
    bounce.setColors({kA, kB, kC});
    struct Case {
        int number;
        size_t balls;
    };
    for (auto c : {Case{0, 1}, Case{3, 3}, Case{32767, 100}}) {
        bounce.setParameter(EffectParameterName::Number, c.number);
        EXPECT_EQ(bounce.items.size(), c.balls) << c.number;
    }
    bounce.setParameter(EffectParameterName::Number, 3);
    EXPECT_EQ(bounce.items[0].color, (RgbaColor{0, 1, 0, 1}));
    EXPECT_EQ(bounce.items[1].color, (RgbaColor{0, 0, 1, 1}));
    EXPECT_EQ(bounce.items[2].color, (RgbaColor{0, 1, 0, 1}));
    for (const auto& b : bounce.items) {
        EXPECT_GE(b.vx, 100.0f / 1999);
        EXPECT_LE(b.vx, 100.0f / 500);
    }
    for (auto [size, ball] : {std::pair{0, 5.0f}, std::pair{100, 50.0f}}) {
        bounce.setParameter(EffectParameterName::Size, size);
        EXPECT_FLOAT_EQ(bounce.sizeBall, ball);
    }
    bounce.speedProportion = 0.5;
    bounce.setParameter(EffectParameterName::Size, 0);
    EXPECT_FLOAT_EQ(bounce.speed, 26);

    // Edges: the velocity after one step.
    struct Edge {
        float x, vx, afterVx;
    };
    bounce.speed = 1;
    for (auto e : {Edge{-0.5f, -0.1f, 0.1f}, Edge{95.1f, 0.1f, -0.1f}, Edge{-3, 0.1f, 0.1f},
                   Edge{50, 0.1f, 0.1f}}) {
        bounce.items = {{kRedDrop, 0, 0, e.vx, 0, e.x, 50}};
        bounce.moveBalls();
        EXPECT_FLOAT_EQ(bounce.items[0].vx, e.afterVx) << e.x;
    }

    // Collisions: head-on exchange, moving apart left alone, one spot skipped.
    struct Pair {
        int collide;
        float x1, v1, x2, v2;
        float after1, after2;
    };
    for (auto p : {Pair{1, 50, 1, 53, -1, -1, 1}, Pair{0, 50, 1, 53, -1, 1, -1},
                   Pair{1, 50, -1, 53, 1, -1, 1}, Pair{1, 50, 1, 50, -1, 1, -1}}) {
        bounce.collide = p.collide;
        bounce.speed = 0;
        bounce.items = {{kRedDrop, 0, 0, p.v1, 0, p.x1, 50}, {kRedDrop, 0, 0, p.v2, 0, p.x2, 50}};
        bounce.moveBalls();
        EXPECT_FLOAT_EQ(bounce.items[0].vx, p.after1) << p.x2 << " " << p.v1;
        EXPECT_FLOAT_EQ(bounce.items[1].vx, p.after2);
        EXPECT_FALSE(std::isnan(bounce.items[0].vy));
    }

    // A frame draws the balls where they are, then steps them on the same queue.
    bounce.collide = 0;
    bounce.speed = 1;
    bounce.gradient = 30;
    bounce.items = {{kRedDrop, 0, 0, 2, 0, 10, 20}};
    auto& painter = painterOf(bounce);
    painter.calls.clear();
    bounce.drawFrame(0, 0);
    const auto balls = painter.ofKind("radial");
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_EQ(balls[0].args, (std::vector<double>{12.5, 22.5, 0, 2.5}));
    EXPECT_NEAR(balls[0].locations[0], 0.7, 1e-9);
    EXPECT_FLOAT_EQ(bounce.items[0].x, 12);
}

// The chooser gives a new fire its flames while the frames already run it: the fire warmed
// with its first flames still burns to the top once given the chooser's.
TEST_F(MatrixKindsTest, FireGivenItsFlamesAfterItsFirstFrameBurnsWarm) {
    std::map<bool, long> topHeat;
    for (bool late : {false, true}) {
        FireMatrixEffect fire(*engine);
        fire.setColors({kA, kB, kC, kD});
        const auto chooserValues = [&] {
            fire.setParameter(EffectParameterName::Flames, 50);
            fire.setParameter(EffectParameterName::Width, 70);
            fire.setParameter(EffectParameterName::StartUp, 0);
        };
        if (!late) chooserValues();
        fire.drawFrame(1000, 0);
        if (late) chooserValues();
        for (int k = 1; k <= 75; ++k) fire.drawFrame(1000 + 40.0f * float(k), 0);
        // The top third of the fire, where fixtures above a matrix take their colours.
        for (int64_t r = 0; r < FireMatrixEffect::fireBitsArrayHeight / 3; ++r)
            for (int64_t c = 0; c < FireMatrixEffect::fireBitsArrayWidth; ++c)
                topHeat[late] += fire.heat(r, c);
    }
    EXPECT_GT(topHeat[false], 0);
    EXPECT_GT(topHeat[true], topHeat[false] / 4);
}

}  // namespace
}  // namespace PlendraTest
