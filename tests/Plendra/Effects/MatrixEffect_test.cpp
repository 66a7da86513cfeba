#include "Effects/MatrixEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "EffectTestSupport.h"
#include "Effects/BurstMatrixEffect.h"
#include "Effects/EffectFactory.h"
#include "Effects/KnightRiderMatrixEffect.h"
#include "Effects/RandomFillMatrixEffect.h"
#include "Ground/MathsHelper.h"
#include "MatrixTestPainter.h"
#include "Stage/TessaroMatrixView.h"

namespace PlendraTest {
namespace {

class MatrixBaseTest : public MatrixEffectTest {
protected:
    TessaroTouchMoveView::Ref viewAt(int64_t address, CanvasRect frame) {
        auto v = addFixture(address);
        v->setFrame(frame);
        return v;
    }
};

TEST_F(MatrixBaseTest, BoxOfTheViewsAndTheCellUnderEachCentre) {
    auto view = viewAt(0, {10, 20, 30, 30});
    auto effect =
        std::static_pointer_cast<MatrixEffect>(play(layer(8, 1, {rgb(255, 0, 0)}), {view}));
    EXPECT_EQ(effect->minXMatrix, 10);
    EXPECT_EQ(effect->minYMatrix, 20);
    EXPECT_EQ(effect->widthMatrix, 30);
    EXPECT_EQ(effect->heightMatrix, 30);
    ASSERT_EQ(effect->fixtureViewInfoList.size(), 1u);
    EXPECT_EQ(effect->cellOf(effect->fixtureViewInfoList[0]),
              std::make_pair(int64_t(50), int64_t(50)));
    EXPECT_EQ(engine->matrixImageViewModel.frame(), (CanvasRect{10, 20, 30, 30}));

    // Without views: a 1 x 1 matrix and no image frame.
    effect->removeFixtureView(view);
    EXPECT_EQ(effect->widthMatrix, 1);
    EXPECT_EQ(effect->heightMatrix, 1);
    EXPECT_EQ(engine->matrixImageViewModel.frame(), (CanvasRect{0, 0, 0, 0}));
}

TEST_F(MatrixBaseTest, EachViewNamesTheFirstPlaceOfItsFixtureInTheLayer) {
    // Enough fixtures that their places share slots of the look-up; the views in the reverse
    // order, a fixture listed twice, a view without a fixture and one whose fixture the layer
    // does not have.
    std::vector<TessaroTouchMoveView::Ref> cells;
    for (int64_t i = 0; i < 40; ++i) cells.push_back(viewAt(i * 3, {double(i) * 10, 0, 8, 8}));
    auto effect =
        std::static_pointer_cast<MatrixEffect>(play(layer(8, 1, {rgb(255, 0, 0)}), cells));
    effect->addFixture(fixtures.front());
    auto outside = viewAt(200, {0, 20, 8, 8});
    auto bare = TessaroTouchMoveView::make(TessaroTouchMoveShape::Circle, {10, 20, 8, 8});
    std::vector<TessaroTouchMoveView::Ref> laid(cells.rbegin(), cells.rend());
    laid.push_back(outside);
    laid.push_back(bare);
    effect->setFixtureViews(laid);
    ASSERT_EQ(effect->fixtureViewInfoList.size(), laid.size());
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(effect->fixtureViewInfoList[i].mIndex, int64_t(cells.size() - 1 - i)) << i;
    EXPECT_EQ(effect->fixtureViewInfoList[cells.size()].mIndex, 0);
    EXPECT_EQ(effect->fixtureViewInfoList[cells.size() + 1].mIndex, 0);
}

TEST_F(MatrixBaseTest, ATurnedBarSamplesItsCellsWhereTheyLieOnScreen) {
    // A bar of four cells centred on (100, 50), each cell its own fixture.
    auto bar = TessaroMatrixView::make({80, 45, 40, 10}, 1, 4, 40);
    bar->setCenter({100, 50});
    const double side = bar->frame().width / 4;
    ASSERT_GT(side, 0);
    std::vector<TessaroTouchMoveView::Ref> cells = bar->effectViews();
    ASSERT_EQ(cells.size(), 4u);
    for (size_t i = 0; i < cells.size(); ++i)
        manager().setSdkFixture(cells[i], make("RGB", rgbLibrary(), 0, int64_t(i) * 3));
    struct Case {
        double degrees;
        double dx, dy;  // where the cells go from the centre, in cells
    };
    for (const Case c : {Case{0, 1, 0}, Case{90, 0, 1}, Case{180, -1, 0}, Case{270, 0, -1}}) {
        bar->setRotationAngle(c.degrees);
        auto effect =
            std::static_pointer_cast<MatrixEffect>(play(layer(8, 1, {rgb(255, 0, 0)}), cells));
        ASSERT_EQ(effect->fixtureViewInfoList.size(), 4u);
        std::vector<std::pair<int64_t, int64_t>> sampled;
        for (size_t i = 0; i < 4; ++i) {
            const auto& e = effect->fixtureViewInfoList[i];
            const double offset = (double(i) - 1.5) * side;
            EXPECT_NEAR(e.minX + e.width / 2, 100 + offset * c.dx, 1e-9) << c.degrees << " " << i;
            EXPECT_NEAR(e.minY + e.height / 2, 50 + offset * c.dy, 1e-9) << c.degrees << " " << i;
            sampled.push_back(effect->cellOf(e));
        }
        // Along the bar's turned axis, the cells sample one line of the picture.
        for (size_t i = 1; i < 4; ++i) {
            const auto& [x, y] = sampled[i];
            const auto& [px, py] = sampled[i - 1];
            if (c.dx != 0) {
                EXPECT_EQ(y, py) << c.degrees;
                EXPECT_EQ(x > px, c.dx > 0) << c.degrees;
            } else {
                EXPECT_EQ(x, px) << c.degrees;
                EXPECT_EQ(y > py, c.dy > 0) << c.degrees;
            }
        }
        manager().stopEffects();
    }
}

TEST_F(MatrixBaseTest, ACellJustPastTheGridIsTheLastCell) {
    // A wide view and a sliver at the right and bottom edge: the sliver's
    // centre rounds to cell 100, which the grid does not have.
    auto wide = viewAt(0, {0, 0, 99.4, 99.4});
    auto sliver = viewAt(3, {99.4, 99.4, 0.6, 0.6});
    auto effect =
        std::static_pointer_cast<MatrixEffect>(play(layer(8, 1, {rgb(255, 0, 0)}), {wide, sliver}));
    EXPECT_EQ(effect->widthMatrix, 100);
    EXPECT_EQ(effect->cellOf(effect->fixtureViewInfoList[1]),
              std::make_pair(int64_t(99), int64_t(99)));
    // Not-a-number geometry samples cell 0.
    FixtureViewInfo bad{std::nan(""), std::nan(""), 0, 0, 0};
    EXPECT_EQ(effect->cellOf(bad), std::make_pair(int64_t(0), int64_t(0)));
}

TEST_F(MatrixBaseTest, FixturesTakeTheColourOfTheirCell) {
    // Five views across a 100-wide box; a knight rider bar of blue over red
    // at p = 0.25 covers cells 45..54, so only the middle view is blue.
    std::vector<TessaroTouchMoveView::Ref> row;
    for (int i = 0; i < 5; ++i) row.push_back(viewAt(i * 3, {double(i) * 20, 0, 20, 20}));
    auto l = layer(8, 1, {rgb(255, 0, 0), rgb(0, 0, 255)});
    auto effect = std::static_pointer_cast<MatrixEffect>(play(l, row));
    effect->setParameter(EffectParameterName::Size, 10);
    effect->setLoopDuration(1000);
    frameAt(nowMs + 250);
    EXPECT_EQ(rgbAt(0), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(rgbAt(3), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(rgbAt(6), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(rgbAt(12), (std::vector<int>{255, 0, 0}));

    // A paused effect draws nothing.
    const size_t drawn = painterOf(*effect).calls.size();
    effect->setPaused(true);
    frameAt(nowMs + 40);
    EXPECT_EQ(painterOf(*effect).calls.size(), drawn);
}

// More cells than a frame samples at once, in blocks of one colour that cross its runs: each
// fixture still takes its own cell's colour.
TEST_F(MatrixBaseTest, ManyFixturesEachTakeTheirCellsColour) {
    std::vector<TessaroTouchMoveView::Ref> grid;
    for (int i = 0; i < 150; ++i)
        grid.push_back(viewAt(i * 3, {double(i % 15) * 10, double(i / 15) * 10, 10, 10}));
    auto effect = std::static_pointer_cast<MatrixEffect>(
        play(layer(8, 1, {rgb(255, 0, 0), rgb(0, 0, 255)}), grid));
    auto& painter = painterOf(*effect);
    painter.colors.clear();
    for (int64_t y = 0; y < 100; ++y)
        for (int64_t x = 0; x < 100; ++x)
            painter.colors.push_back({double(x / 13) / 8, double(y / 7) / 15, 0.5, 1});
    const auto eachTakesItsCell = [&](const char* what) {
        for (size_t i = 0; i < grid.size(); ++i) {
            const auto [x, y] = effect->cellOf(effect->fixtureViewInfoList[i]);
            const RgbaColor c = painter.colorAt(x, y);
            EXPECT_EQ(rgbAt(int64_t(i) * 3),
                      (std::vector<int>{int(Plendra::redValue(c)), int(Plendra::greenValue(c)),
                                        int(Plendra::blueValue(c))}))
                << what << ", fixture " << i;
        }
    };
    frameAt(nowMs + 40);
    eachTakesItsCell("blocks");
    // Neighbours that differ in one channel only, each of the three in turn (a Gray code over
    // them), and in zero's sign only: a cell keeps the colour before it only where all three
    // are equal.
    constexpr int kGray[] = {0, 1, 3, 2, 6, 7, 5, 4, 12};
    for (size_t i = 0; i < grid.size(); ++i) {
        const auto [x, y] = effect->cellOf(effect->fixtureViewInfoList[i]);
        const int k = kGray[i % 9];
        const double zero = k & 8 ? -0.0 : 0.0;
        painter.colors[size_t(x + 100 * y)] = {k & 1 ? 0.5 : zero, k & 2 ? 0.5 : zero,
                                               k & 4 ? 0.5 : zero, 1};
    }
    frameAt(nowMs + 40);
    eachTakesItsCell("one channel apart");
}

TEST_F(MatrixBaseTest, PlayWriteScreenLeavesOtherAreasFixturesAlone) {
    auto a = viewAt(0, {0, 0, 50, 50});
    auto b = viewAt(3, {50, 0, 50, 50});
    auto effect = play(layer(8, 1, {rgb(0, 255, 0)}), {a, b});
    auto area = std::make_shared<int>(7);
    manager().areaPlayWriteFixtures[area] = {fixtures[1]};
    manager().addPlayWriteArea(area);
    engine->fixtureViewModel.showPlayAndWriteScreen = true;
    frameAt(nowMs + 40);
    EXPECT_EQ(rgbAt(0), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(rgbAt(3), (std::vector<int>{0, 0, 0}));
}

// The start-of-scene preview counts a pass per drawn matrix frame: with two
// effects and a total of 2 it ends after one frame of each, all paused.
TEST_F(MatrixBaseTest, PreviewEndsAfterOneFrameOfEachMatrixEffect) {
    auto a = viewAt(0, {0, 0, 10, 10});
    auto b = viewAt(3, {10, 0, 10, 10});
    auto first = play(layer(9, 1, {rgb(0, 0, 200)}), {a});
    auto second = play(layer(5, 2, {rgb(0, 100, 0)}), {b});
    manager().effectPreview = true;
    manager().previewEffectTotal = 2;
    frameAt(nowMs + 40);
    EXPECT_FALSE(manager().effectPreview);
    EXPECT_TRUE(first->paused());
    EXPECT_TRUE(second->paused());
    EXPECT_EQ(rgbAt(0), (std::vector<int>{0, 0, 200}));
    EXPECT_EQ(rgbAt(3), (std::vector<int>{0, 100, 0}));
}

TEST_F(MatrixBaseTest, LoopDurationAndFactory) {
    auto effect = std::make_shared<KnightRiderMatrixEffect>(*engine);
    for (float bad : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        effect->setLoopDuration(bad);
        EXPECT_EQ(effect->loopDuration, 1);
    }
    engine->currentLayer = nullptr;
    effect->numberOfLoops = 4;
    EXPECT_FLOAT_EQ(effect->loopDurationMillis(), 1250);
    EXPECT_NEAR(effect->mSignal->duration(), 2001.35, 0.01);
    EXPECT_EQ(effect->colorEffectAltType, ColorEffectAltType::STREAM);

    struct Case {
        int64_t type;
        bool matrix;
    };
    // Every matrix type but bouncing (12) hides the colour-mix button.
    for (auto c :
         {Case{5, true}, Case{6, true}, Case{7, true}, Case{8, true}, Case{9, true}, Case{10, true},
          Case{11, true}, Case{12, false}, Case{13, true}, Case{14, false}, Case{0, false}}) {
        auto made = makeEffect(*engine, c.type);
        EXPECT_EQ(isMatrixEffect(*made), c.matrix) << c.type;
    }
    EXPECT_EQ(typeid(*makeMatrixEffect(*engine, 9)), typeid(ColorEffect));
}

// Knight rider bars, drawn into the painter directly.
struct BarCase {
    float p;
    int oneWay;
    double outside;
    double feather;
    std::vector<ColorMix> colours;
    std::vector<double> lefts;  // one per bar, in drawing order
};

class KnightRiderTest : public MatrixBaseTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(KnightRiderTest, BarPlaces) {
    const BarCase& c = GetParam();
    KnightRiderMatrixEffect effect(*engine);
    effect.mColors = c.colours;
    effect.mSignal->mSize = 10;
    effect.oneWayOnly = c.oneWay;
    effect.goOutside = c.outside;
    effect.feather = c.feather;
    effect.drawFrame(0, c.p);
    auto& painter = painterOf(effect);
    const auto fills = painter.ofKind("fill");
    ASSERT_GE(fills.size(), 1u);
    EXPECT_EQ(fills[0].args, (std::vector<double>{0, 0, 100, 100}));
    std::vector<double> lefts;
    if (c.feather > 0) {
        for (const auto& g : painter.ofKind("linear")) {
            lefts.push_back(g.args[0]);
            EXPECT_EQ(g.args[2], 10);
            EXPECT_EQ(g.args[3], 0);
            EXPECT_EQ(g.colors.front(), RgbaColor::black());
            EXPECT_EQ(g.locations, (MatrixPainter::Locations{0, 0.5, 1}));
        }
    } else {
        for (size_t i = 1; i < fills.size(); ++i) {
            lefts.push_back(fills[i].args[0]);
            EXPECT_EQ(fills[i].args[2], 10);
            EXPECT_EQ(fills[i].args[3], 100);
        }
    }
    EXPECT_EQ(lefts, c.lefts);
    EXPECT_EQ(effect.knightAmplitude, c.outside == 1 ? 120 : 100);
    EXPECT_EQ(painter.loads, 1);
}

const ColorMix kRed = ColorMix::rgb(255, 0, 0);
const ColorMix kBlue = ColorMix::rgb(0, 0, 255);

INSTANTIATE_TEST_SUITE_P(
    Cases, KnightRiderTest,
    ::testing::Values(BarCase{0.25f, 0, 0, 0, {kRed}, {}},           // background only
                      BarCase{0.25f, 0, 0, 0, {kRed, kBlue}, {45}},  // cells 45..54
                      BarCase{0.75f, 0, 0, 0, {kRed, kBlue}, {45}},  // same on the way back
                      BarCase{0.75f, 1, 0, 0, {kRed, kBlue}, {70}},  // one way: centre 75
                      BarCase{0.0f, 0, 1, 0, {kRed, kBlue}, {-15}},  // outside: centre -10
                      BarCase{0.25f, 0, 0, 1, {kRed, kBlue}, {45}},  // feathered band 45..55
                      BarCase{0.0f, 0, 0, 0, {kRed, kBlue, kRed}, {-5, 95}},  // offsets 0, 0.5
                      // offsets 0, 0.75, 0.5: centres 0, 50, 100
                      BarCase{0.0f, 0, 0, 0, {kRed, kBlue, kRed, kBlue}, {-5, 45, 95}}));

TEST_F(MatrixBaseTest, BurstRings) {
    BurstMatrixEffect effect(*engine);
    effect.mColors = {kRed, kBlue};
    auto& painter = painterOf(effect);
    struct Case {
        float size;
        float gradient;
        size_t calls;  // the disc and the rings
        double stop;
    };
    for (auto c : {Case{0, 0, 15, 0.5}, Case{100, 100, 2, 0}, Case{50, 150, 3, -0.25},
                   Case{50, -10, 3, 0.5}}) {
        painter.calls.clear();
        effect.mSignal->mSize = c.size;
        effect.gradient = c.gradient;
        effect.drawFrame(0, 0);
        const auto rings = painter.ofKind("radial");
        ASSERT_EQ(rings.size(), c.calls) << c.size;
        EXPECT_EQ(rings[0].locations, (MatrixPainter::Locations{c.stop, 1 - c.stop}));
        // p = 0: the disc has radius 0, ring 1 spans 0 to a ring width with colours 1 and 0.
        const double ringWidth = c.size * 90 / 100 + 10;
        EXPECT_EQ(rings[0].args, (std::vector<double>{50, 50, 0, 0}));
        EXPECT_FLOAT_EQ(float(rings[1].args[3]), float(ringWidth));
        EXPECT_EQ(rings[1].colors[0].blue, 1);
        EXPECT_EQ(rings[1].colors[1].red, 1);
    }
    // A size that is not a number draws no rings.
    painter.calls.clear();
    effect.mSignal->mSize = std::numeric_limits<float>::quiet_NaN();
    effect.drawFrame(0, 0.5f);
    EXPECT_TRUE(painter.ofKind("radial").empty());
}

TEST_F(MatrixBaseTest, RandomFillBlockSizes) {
    RandomFillMatrixEffect effect(*engine);
    struct Case {
        int width, height;
        int64_t pointWidth, pointHeight, maxPoint;
    };
    // Values outside the editors' 0..100 still give blocks of 1 cell to the whole picture.
    for (auto c : {Case{0, 0, 2, 2, 2500}, Case{100, 100, 10, 10, 100}, Case{30, 60, 4, 6, 400},
                   Case{-1000, 32767, 1, 100, 100}}) {
        effect.setParameter(EffectParameterName::Width, c.width);
        effect.setParameter(EffectParameterName::Height, c.height);
        EXPECT_EQ(effect.pointWidth, c.pointWidth) << c.width;
        EXPECT_EQ(effect.pointHeight, c.pointHeight) << c.height;
        EXPECT_EQ(effect.maxPoint, c.maxPoint);
        EXPECT_EQ(int64_t(effect.availablePointList.size()), c.maxPoint);
    }
}

TEST_F(MatrixBaseTest, RandomFillFrames) {
    RandomFillMatrixEffect effect(*engine);
    effect.mColors = {kRed, kBlue};
    auto& painter = painterOf(effect);
    effect.setParameter(EffectParameterName::Width, 100);
    effect.setParameter(EffectParameterName::Height, 100);

    // Five entries left and five to draw: those at 0, 2 and 4 are drawn.
    effect.availablePointList = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    effect.lastLoopProportion = 0;
    painter.calls.clear();
    effect.drawFrame(0, 0.025f);  // period 0.5: 100 x 0.025 / 0.5 = 5 blocks
    auto fills = painter.ofKind("fill");
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[0].args, (std::vector<double>{0, 0, 10, 10}));
    EXPECT_EQ(fills[1].args, (std::vector<double>{20, 0, 10, 10}));
    EXPECT_EQ(fills[2].args, (std::vector<double>{40, 0, 10, 10}));
    EXPECT_EQ(fills[0].colors[0].blue, 1);  // the next colour
    EXPECT_EQ(effect.availablePointList.size(), 2u);

    // The same p again: one more block.
    painter.calls.clear();
    effect.drawFrame(0, 0.025f);
    EXPECT_EQ(painter.ofKind("fill").size(), 1u);

    // Past the period boundary: the whole picture in the new colour, the list reshuffled.
    effect.lastLoopProportion = 0.45f;
    painter.calls.clear();
    effect.drawFrame(0, 0.51f);
    fills = painter.ofKind("fill");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].args, (std::vector<double>{0, 0, 100, 100}));
    EXPECT_EQ(fills[0].colors[0].blue, 1);
    EXPECT_EQ(effect.availablePointList.size(), 100u);
}

}  // namespace
}  // namespace PlendraTest
