/*
 * Tests the canvas commands on a real FixtureModel, zoom, warp, painter and undo model, together
 * with the panel placement rules and the scroll wheel zoom. CommandsTest wires these objects to
 * each other: a command changes the views' frames and the shared mode or zoom, and the callbacks
 * record which button, image and warp state were shown. Most checks read the views back from the
 * model. The test of undo at another zoom also reads the saved positions from the store file, so
 * its fixtures are inserted through the project manager.
 */
#include "Canvas/FixtureArrangerCommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "../Store/StoreTestSupport.h"
#include "Canvas/ScrollWheelZoom.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroGroup.h"
#include "Store/TessaroGroupPosition.h"
#include "Store/UndoModel.h"

namespace Plendra {
namespace {

using C = FixtureArrangerCommands;

class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The middle of this rect, (500, 400), is the anchor and centre that the reset test
        // expects.
        zoom.screenVisibleRect = {0, 0, 1000, 800};
        // Has to happen here, since commands is built after zoom.
        commandsZoom.emplace(commands.zoomLinks());
    }
    // Adds a fixture and its view at the same index of fixtures and fixturesDictionary, so
    // fixtures[1] belongs to the second view added. The fixture is not in the store; a test that
    // reads the file needs its own helper.
    TessaroTouchMoveView::Ref add(CanvasRect frame, bool selectedView = true, double time = 0) {
        auto v = TessaroTouchMoveView::make(TessaroTouchMoveShape::Circle, frame);
        if (selectedView) v->tessaroSelectedMode = TessaroSelectedMode::Selected;
        v->timeSelected = time;
        fixtures.push_back(std::make_unique<TessaroFixture>());
        model.fixturesDictionary.push_back({v, FixtureViewModel::handleOf(fixtures.back().get())});
        return v;
    }

    // Owns what the model's handles point to. The unique_ptrs keep each fixture's address
    // unchanged while the vector grows, and being declared first, the vector is destroyed after
    // the members that use it.
    std::vector<std::unique_ptr<TessaroFixture>> fixtures;
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    FixtureModel model;
    FixturePainter painter{[] { return false; }};
    FixtureViewModel viewModel{pm, model, painter};
    // The zoom answered by the commands, as they answer it.
    std::optional<ZoomViewModel::Links> commandsZoom;
    // zoom and commands need each other: commands takes zoom as an argument, while zoom's links
    // come from commands. The lambdas look commandsZoom up only when called, so zoom must not use
    // a link before SetUp has filled it.
    ZoomViewModel zoom{
        model,
        {.animateZoom = [this](double dx, double dy) { commandsZoom->animateZoom(dx, dy); },
         .warpZoom = [this] { commandsZoom->warpZoom(); },
         .pinchZoom = [this](double z) { commandsZoom->pinchZoom(z); }}};
    WarpViewModel warp{model,
                       {.updateWarpBox = nullptr,
                        .showHideWarp = [this](bool hide, CanvasRect) { warpHidden = hide; }}};
    UndoModel undo;
    C commands{model,
               viewModel,
               zoom,
               warp,
               painter,
               undo,
               {.showModeButtons =
                    [this](std::optional<C::ModeButton> b, const std::string& image) {
                        ++modeUpdates;
                        selected = b;
                        modeImage = image;
                    },
                .showMiniView = nullptr,
                .updateMatrixImageForZoom = nullptr,
                .notifyImageFrame = nullptr,
                .updatePattern = nullptr}};
    bool warpHidden = false;
    // Counts calls, while selected and modeImage keep just the last one, which is what the user
    // would end up seeing.
    int modeUpdates = 0;
    std::optional<C::ModeButton> selected;
    std::string modeImage;
};

TEST_F(CommandsTest, ToolModesAndTheirButtons) {
    commands.modeChanged(std::nullopt);
    EXPECT_EQ(model.currentFixtureModeType, FixtureModeType::SELECT_BOX);
    EXPECT_EQ(modeUpdates, 1);
    EXPECT_TRUE(warpHidden);

    add({0, 0, 10, 10});
    modeUpdates = 0;
    commands.modeChanged(C::ModeButton::Warp);
    EXPECT_EQ(model.currentFixtureModeType, FixtureModeType::WARP);
    EXPECT_EQ(modeImage, "warp");
    EXPECT_EQ(selected, C::ModeButton::Warp);  // the pressed button looks selected last
    EXPECT_FALSE(warpHidden);
    commands.modeChanged(C::ModeButton::Other);
    EXPECT_EQ(model.currentFixtureModeType, FixtureModeType::SELECT_BOX);
    EXPECT_EQ(modeImage, "sel_add");
}

TEST_F(CommandsTest, ArrangementsInSelectionOrderEachOneUndoStep) {
    auto a = add({0, 0, 20, 20}, true, 2);
    auto b = add({100, 60, 20, 20}, true, 1);
    auto c = add({500, 500, 20, 20}, false);
    // The centres start at x 10 and 110 and meet at 60. Their y stays as it was, and the
    // unselected c does not move.
    commands.arrangeFixtures(C::ArrangeButton::X);
    EXPECT_DOUBLE_EQ(a->center().x, 60);
    EXPECT_DOUBLE_EQ(b->center().x, 60);
    EXPECT_DOUBLE_EQ(a->center().y, 10);
    EXPECT_EQ(c->center(), (CanvasPoint{510, 510}));
    commands.undo();
    EXPECT_EQ(a->center(), (CanvasPoint{10, 10}));

    FixtureSnapGridView::baseGridUnit = 50;
    commands.arrangeFixtures(C::ArrangeButton::Horizontal);
    // b was selected first: left of a, gap 2 x 50 - 20, centred on the extent.
    EXPECT_DOUBLE_EQ(b->center().y, a->center().y);
    // A gap of 80 plus half of each 20 point width makes 100. Around the middle at 60 that puts b
    // at 10 and a at 110, so the two swap places.
    EXPECT_DOUBLE_EQ(a->center().x - b->center().x, 100);
    EXPECT_DOUBLE_EQ((a->center().x + b->center().x) / 2, 60);

    for (auto& f : model.fixturesDictionary)
        f.view->tessaroSelectedMode = TessaroSelectedMode::Unselected;
    while (undo.undoManager.canUndo()) undo.undoManager.undo();
    commands.arrangeFixtures(C::ArrangeButton::Other);  // nothing selected or matched
    // The stack was emptied just before, so this step can only come from the call above: an
    // arrangement registers a step even when it moves nothing.
    EXPECT_TRUE(undo.undoManager.canUndo());
}

// The canvas zooms by rewriting the views' frames, so a step's frames are those of the zoom
// it was made at: undone at another zoom, the arrangement must come back at the zoom shown,
// and the store must keep its spacing.
TEST_F(CommandsTest, UndoAndRedoAtAnotherZoomKeepTheArrangementsScale) {
    pm.createProject("Hall");
    pm.currentLayer = nullptr;
    // Inserts the fixture into the store's context, unlike add(), so that its position reaches the
    // file. A time of 0 also means unselected, as for c.
    auto stored = [this](CanvasRect frame, double time) {
        auto v = TessaroTouchMoveView::make(TessaroTouchMoveShape::Circle, frame);
        v->tessaroSelectedMode =
            time > 0 ? TessaroSelectedMode::Selected : TessaroSelectedMode::Unselected;
        v->timeSelected = time;
        model.fixturesDictionary.push_back(
            {v, FixtureViewModel::handleOf(pm.context().insert<TessaroFixture>())});
        return v;
    };
    auto a = stored({0, 0, 20, 20}, 2);
    auto b = stored({100, 60, 20, 20}, 1);
    auto c = stored({500, 500, 20, 20}, 0);
    commands.arrangeFixtures(C::ArrangeButton::X);
    const CanvasRect arrangedA = a->frame();
    // Zooming about the origin doubles every coordinate, so expected frames are simply the old
    // ones times two: b goes from {100, 60, 20, 20} to {200, 120, 40, 40}.
    commands.pinchZoom(2, {0, 0}, C::GestureState::Changed);  // about the origin
    ASSERT_DOUBLE_EQ(zoom.currentZoom, 2);

    commands.undo();
    EXPECT_EQ(a->frame(), (CanvasRect{0, 0, 40, 40}));
    EXPECT_EQ(b->frame(), (CanvasRect{200, 120, 40, 40}));
    // c took no part in the arrangement, so its frame shows the zoom alone, and undo must not
    // scale it a second time.
    EXPECT_EQ(c->frame(), (CanvasRect{1000, 1000, 40, 40}));
    // The file, read apart, holds the spacing the fixtures had before the arrangement.
    EXPECT_EQ(StoreTest::sql(pm.storePath(),
                             "SELECT xPosition - (SELECT MIN(xPosition) FROM TessaroFixture), "
                             "yPosition - (SELECT MIN(yPosition) FROM TessaroFixture) "
                             "FROM TessaroFixture ORDER BY id"),
              "0.0|0.0\n100.0|60.0\n500.0|500.0\n");

    commands.redo();
    // arrangedA was taken at zoom 1, so redo has to bring it back doubled, not as recorded.
    EXPECT_EQ(a->frame(), (CanvasRect{arrangedA.x * 2, arrangedA.y * 2, 40, 40}));
    EXPECT_EQ(c->frame(), (CanvasRect{1000, 1000, 40, 40}));
}

TEST_F(CommandsTest, ResetFitsTheFixturesAndNeverScalesTheWarp) {
    commands.resetZoom();  // an empty canvas: only the anchor moves
    EXPECT_EQ(commands.pinchLocation, (CanvasPoint{500, 400}));
    EXPECT_DOUBLE_EQ(zoom.currentZoom, 1.0);

    add({0, 0, 100, 100});
    model.currentFixtureModeType = FixtureModeType::WARP;
    // An arbitrary scale other than 1, so that a reset which touched the warp would show.
    warp.currentWarpScale = 0.7;
    commands.resetZoom();
    // Filling the 800 point height with a 100 point fixture would take a zoom of 8; the reset
    // stops at 1.3.
    EXPECT_NEAR(zoom.currentZoom, 1.3, 1e-9);
    EXPECT_DOUBLE_EQ(warp.currentWarpScale, 0.7);
    EXPECT_EQ(model.currentFixtureModeType, FixtureModeType::WARP);
    EXPECT_NEAR(model.fixturesDictionary[0].view->center().x, 500, 1e-6);
}

TEST_F(CommandsTest, TwoFingerPanMovesViewsAndGridButNotInWarp) {
    auto v = add({100, 100, 10, 10});
    // Records where the pan starts. The next call moves by the difference, (60 - 50, 45 - 50) =
    // (10, -5), and the grid has to shift by the same amount or it would drift from the views.
    commands.swipe(C::GestureState::Began, 2, {50, 50});
    EXPECT_TRUE(painter.isDraggingOrSwiping);
    commands.swipe(C::GestureState::Changed, 2, {60, 45});
    EXPECT_EQ(v->frame().x, 110);
    EXPECT_EQ(v->frame().y, 95);
    EXPECT_DOUBLE_EQ(viewModel.gridSnapView.minX, 10);
    EXPECT_DOUBLE_EQ(viewModel.gridSnapView.minY, -5);
    // The end arrives with no fingers left, so the dragging flag has to be cleared whatever the
    // touch count.
    commands.swipe(C::GestureState::Ended, 0, {60, 45});  // fingers lifted
    EXPECT_FALSE(painter.isDraggingOrSwiping);

    model.currentFixtureModeType = FixtureModeType::WARP;  // a pan moves nothing in warp
    commands.swipe(C::GestureState::Began, 2, {0, 0});
    commands.swipe(C::GestureState::Changed, 2, {30, 30});
    EXPECT_EQ(v->frame().x, 110);
    // The point is still followed in warp although the view stays at 110.
    EXPECT_EQ(viewModel.lastTouchPoint, (CanvasPoint{30, 30}));
    model.currentFixtureModeType = FixtureModeType::SELECT_BOX;
}

TEST_F(CommandsTest, AddingFixturesGoesBelowTheLowestCorner) {
    zoom.currentZoom = 0.5;
    commands.prepareAddFixture(700);
    EXPECT_EQ(viewModel.addingFixtureLargestYValue, 350);
    // The call also brings the zoom from 0.5 back to 1, so the later calls here start unzoomed.
    EXPECT_EQ(zoom.currentZoom, 1);
    add({0, 250, 50, 50});
    commands.prepareAddFixture(700);
    EXPECT_EQ(viewModel.addingFixtureLargestYValue, 350);
    // Turned by 45 degrees, the 50 point frame reaches down to at most 25 + 35.4 = 60.4, well
    // above the first fixture's bottom edge at 300, so the result stays.
    add({0, 0, 50, 50})->setRotationAngle(45);
    commands.prepareAddFixture(700);
    EXPECT_EQ(viewModel.addingFixtureLargestYValue, 350);
}

TEST_F(CommandsTest, GroupSelectionFollowsThePositionOrder) {
    auto a = add({0, 0, 10, 10}, false);
    auto b = add({50, 0, 10, 10}, false);
    auto c = add({90, 0, 10, 10}, true);
    TessaroGroup group;
    TessaroGroupPosition first, second;
    first.setPosition(0);
    first.setFixture(fixtures[1].get());  // b
    second.setPosition(1);
    second.setFixture(fixtures[0].get());  // a
    // Added in reverse, so the order checked below can come only from the positions and not from
    // the order of insertion.
    for (auto* p : {&second, &first}) group.addGroupPositionsObject(p);
    commands.selectGroupFixtures(group);
    EXPECT_EQ(a->tessaroSelectedMode, TessaroSelectedMode::Selected);
    EXPECT_EQ(b->tessaroSelectedMode, TessaroSelectedMode::Selected);
    // c was selected beforehand: choosing a group replaces the selection instead of adding to it.
    EXPECT_EQ(c->tessaroSelectedMode, TessaroSelectedMode::Unselected);
    // b holds position 0, so it must count as selected before a. Arrangements such as Horizontal
    // place views by this time.
    EXPECT_LT(b->timeSelected, a->timeSelected);
}

TEST(CanvasPanels, PlacementRules) {
    using namespace CanvasPanels;
    // A 200 wide view centred at 910 spans 810 to 1010. Collapsed at 1070 it spans 970 to 1170,
    // which leaves a strip of 30 inside a width of 1000.
    EXPECT_EQ(miniViewOpenCenterX(1000, 200), 910);
    EXPECT_EQ(miniViewCollapsedCenterX(1000, 200), 1070);
    EXPECT_TRUE(miniViewIsOpen(1000, 200, 900));
    EXPECT_FALSE(miniViewIsOpen(1000, 200, 960));
    // The drag amount is subtracted, so -20 moves the view right, from 910 to 930.
    EXPECT_EQ(dragMiniView(1000, 200, 910, -20), 930);    // moving right
    EXPECT_EQ(dragMiniView(1000, 200, 1070, -20), 1070);  // already at the strip
    EXPECT_EQ(dragMiniView(1000, 200, 910, 20), 910);     // would pass the open place
    EXPECT_EQ(slideOutX(1000, 300), 850);
    EXPECT_EQ(slideInX(1000, 300), 700);
    EXPECT_EQ(miniViewCenterY(800, 100, 70), 680);
    EXPECT_EQ(selectorContainerY(600, 12, 77), 600 - 8 * 38);
    EXPECT_EQ(visibleSelectorRows(780, 78), 10);
    // A row height of 0 gives no rows instead of a division by zero.
    EXPECT_EQ(visibleSelectorRows(780, 0), 0);
    // Eight characters stay as they are, while the nine of "Balcony 1" get six leading spaces.
    // Characters count, not UTF-8 bytes, or "Bühne 12" would be indented too.
    EXPECT_EQ(areaSelectorTitle("Stage 12"), "Stage 12");
    EXPECT_EQ(areaSelectorTitle("Balcony 1"), "      Balcony 1");
    EXPECT_EQ(areaSelectorTitle("Bühne 12"), "Bühne 12") << "eight characters, nine bytes";
    EXPECT_EQ(areaSelectorTitle("Bühne 1 ü"), "      Bühne 1 ü");
    // Fractions are cut off, not rounded: 50 percent is 127.5 and gives 127, and 1 percent is 2.55
    // and gives 2.
    for (auto [percent, value] : {std::pair{100, 255}, {50, 127}, {1, 2}, {0, 0}})
        EXPECT_EQ(channelValueFromPercent(percent), value);
    EXPECT_EQ(C::shapeForSegment(0, 1), 1);
    EXPECT_EQ(C::shapeForSegment(0, 2), 0);
    EXPECT_EQ(C::shapeForSegment(3, 2), std::nullopt);
    EXPECT_EQ(C::toggleTint(true), 0.2);
}

// The canvas fits into what a side panel leaves of it: the largest side beside the panel.
TEST(CanvasPanels, VisibleCanvasClearOfAPanel) {
    using CanvasPanels::clearOf;
    const CanvasRect canvas{40, 100, 1140, 600};
    const struct {
        CanvasRect panel, expected;
    } cases[] = {
        {{1300, 100, 300, 200}, canvas},              // beyond the right edge
        {{0, 0, 0, 0}, canvas},                       // no panel
        {{980, 300, 300, 80}, {40, 100, 940, 600}},   // a list at the right edge
        {{0, 100, 1280, 150}, {40, 250, 1140, 450}},  // a bar across the top
        {{90, 340, 300, 60}, {390, 100, 790, 600}},   // in the middle: the larger side
        {{90, 340, 1100, 60}, {40, 400, 1140, 300}},  // wide in the middle: below it
        {{0, 0, 2000, 2000}, {40, 100, 1, 600}},      // covers all: a sliver stays
    };
    // The strips beside the panel compete by area. For the panel at {90, 340, 300, 60} the right
    // strip is 790 x 600 = 474000 and the one below 1140 x 300 = 342000, so the right one wins.
    // When nothing is left, a width of 1 keeps the rect from being empty.
    for (const auto& c : cases) EXPECT_EQ(clearOf(canvas, c.panel), c.expected);
}

// A wheel notch moves the scrolled location a tenth further from the reference, wherever
// it began, so each notch zooms by a tenth.
TEST(ScrollWheelZoom, ANotchZoomsByATenth) {
    FixtureModel model;
    ZoomViewModel zoom(model);
    ScrollWheelZoom wheel(zoom);
    for (CanvasPoint start : {CanvasPoint{640, 400}, CanvasPoint{10, 790}}) {
        zoom.currentZoom = 1;
        // Both values are put back, so the second start does not build on the first gesture's
        // scale.
        zoom.lastZoomScale = 1;
        wheel.began(start);
        CanvasPoint p = start;
        for (int i = 0; i < 3; ++i) wheel.changed(p = ScrollWheelZoom::scrolled(p, 1));
        EXPECT_NEAR(zoom.currentZoom, 1.331, 1e-9);
        // Three notches multiply to 1.1 x 1.1 x 1.1 = 1.331. Three back divide by the same factor,
        // so the zoom returns to 1 instead of losing three tenths.
        wheel.changed(ScrollWheelZoom::scrolled(p, -3));
        EXPECT_NEAR(zoom.currentZoom, 1.0, 1e-9);
        wheel.ended();
    }
    // A scroll amount that is not a number leaves the location alone, so NaN cannot spread into
    // the zoom.
    EXPECT_EQ(ScrollWheelZoom::scrolled({5, 5}, std::nan("")), (CanvasPoint{5, 5}));
}

}  // namespace
}  // namespace Plendra
