#include "Canvas/CanvasTouchController.h"

#include <gtest/gtest.h>

#include "CanvasTestSupport.h"

namespace Plendra {
namespace {

class CanvasTouchTest : public ::testing::Test {
protected:
    bool selected(const TessaroTouchMoveView::Ref& v) const {
        return v->tessaroSelectedMode == TessaroSelectedMode::Selected;
    }

    FixtureModel model;
    ZoomViewModel zoom{model};
    WarpViewModel warp{model};
    FixturePainter painter{[] { return false; }};
    FixtureSnapGridView grid{1280, 800};
    std::vector<std::pair<CanvasTouchController::Frames, CanvasTouchController::Frames>> undoSteps;
    CanvasTouchController touch{model,
                                zoom,
                                warp,
                                painter,
                                grid,
                                {.registerUndo =
                                     [this](const auto& before, const auto& after) {
                                         undoSteps.push_back({before, after});
                                     },
                                 .selectionChanged = nullptr,
                                 .drawLine = nullptr,
                                 .updateBox = nullptr,
                                 .hideBox = nullptr,
                                 .leaveWarp = nullptr,
                                 .movedAll = nullptr,
                                 .inOneSelection =
                                     [this](const std::function<void()>& changes) {
                                         ++oneSelections;
                                         ++inSelection;
                                         changes();
                                         --inSelection;
                                     }}};
    int oneSelections = 0, inSelection = 0;
};

TEST_F(CanvasTouchTest, TapsDragsAndOneUndoStepPerTouch) {
    auto a = addView(model, {0, 0, 20, 20});
    auto b = addView(model, {100, 0, 20, 20});

    touch.touchesBegan({10, 10}, 1);
    touch.touchesEnded(1);
    EXPECT_TRUE(selected(a));
    ASSERT_EQ(undoSteps.size(), 1u);
    EXPECT_EQ(undoSteps[0].first, undoSteps[0].second);

    // A drag from b selects it and moves the whole selection with it.
    touch.touchesBegan({110, 10}, 1);
    touch.touchesMoved({115, 12});
    touch.touchesMoved({120, 15});
    touch.touchesEnded(1);
    EXPECT_TRUE(selected(b));
    EXPECT_EQ(a->frame(), (CanvasRect{10, 5, 20, 20}));
    EXPECT_EQ(b->frame(), (CanvasRect{110, 5, 20, 20}));
    ASSERT_EQ(undoSteps.size(), 2u);
    EXPECT_EQ(undoSteps[1].first,
              (CanvasTouchController::Frames{{0, 0, 20, 20}, {100, 0, 20, 20}}));
    EXPECT_EQ(undoSteps[1].second,
              (CanvasTouchController::Frames{{10, 5, 20, 20}, {110, 5, 20, 20}}));

    // A cancelled drag: no undo step, selection as it was.
    touch.touchesBegan({20, 15}, 1);
    touch.touchesCancelled(1);
    EXPECT_EQ(undoSteps.size(), 2u);
    EXPECT_TRUE(selected(a));
    EXPECT_FALSE(painter.isDraggingOrSwiping);

    // A tap on empty canvas deselects all; not while editing an effect.
    touch.editMode = true;
    touch.touchesBegan({500, 500}, 1);
    touch.touchesEnded(1);
    EXPECT_TRUE(selected(a));
    touch.editMode = false;
    touch.touchesBegan({500, 500}, 1);
    touch.touchesEnded(1);
    EXPECT_FALSE(selected(a) || selected(b));
    EXPECT_EQ(undoSteps.size(), 2u);

    // Space held, a drag from empty canvas moves everything and is no tap: a stays selected.
    touch.touchesBegan({20, 15}, 1);
    touch.touchesEnded(1);
    ASSERT_TRUE(selected(a));
    touch.dragAll = true;
    touch.touchesBegan({500, 500}, 1);
    touch.touchesMoved({520, 500});
    touch.touchesEnded(1);
    touch.dragAll = false;
    EXPECT_TRUE(selected(a));
    EXPECT_EQ(a->frame(), (CanvasRect{30, 5, 20, 20}));
    EXPECT_EQ(b->frame(), (CanvasRect{130, 5, 20, 20}));
}

TEST_F(CanvasTouchTest, HitTestFrontMostAndGrownWhenZoomedOut) {
    auto back = addView(model, {0, 0, 20, 20});
    auto front = addView(model, {10, 10, 20, 20});
    EXPECT_EQ(touch.hitTest({15, 15}), front);
    EXPECT_EQ(touch.hitTest({-8, 5}), nullptr);
    zoom.currentZoom = 0.5;
    EXPECT_EQ(touch.hitTest({-8, 5}), back);
    EXPECT_EQ(touch.hitTest({-11, 5}), nullptr);
}

// Zoomed far out the grown touch areas of a row's neighbours cover each other's drawn bodies:
// a touch on a drawn fixture reaches that fixture, the grown areas only the touches beside all.
TEST_F(CanvasTouchTest, ATouchOnADrawnFixtureReachesItThoughANeighbourGrewOverIt) {
    auto left = addView(model, {0, 0, 10, 10});
    auto right = addView(model, {20, 0, 10, 10});  // in front
    zoom.currentZoom = 0.2;                        // areas grow 16 points each side
    struct Case {
        CanvasPoint at;
        TessaroTouchMoveView::Ref reaches;
    };
    const Case cases[] = {
        {{6, 5}, left},    // on the left body, inside the right's grown area
        {{10, 10}, left},  // its corner
        {{0, 0}, left},      {{20, 5}, right},
        {{15, 5}, right},  // between them: the front one's grown area
        {{-10, 5}, left},  // beside the left, only its grown area
        {{-17, 5}, nullptr}, {{46, 5}, right},
        {{47, 5}, nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(touch.hitTest(c.at), c.reaches) << c.at.x;
}

// A disabled fixture lying over an enabled one does not keep the enabled one from being
// moved from the spot, nor does the drag open a box there.
TEST_F(CanvasTouchTest, ADragOverADisabledFixtureMovesTheEnabledOneUnderIt) {
    model.currentFixtureModeType = FixtureModeType::SELECT_BOX;
    auto back = addView(model, {0, 0, 40, 40}, true);
    auto front = addView(model, {20, 20, 40, 40});
    front->isEnabled = false;
    touch.touchesBegan({30, 30}, 1);
    touch.touchesMoved({40, 35});
    touch.touchesEnded(1);
    EXPECT_EQ(back->frame(), (CanvasRect{10, 5, 40, 40}));
    EXPECT_EQ(front->frame(), (CanvasRect{20, 20, 40, 40}));
    EXPECT_TRUE(selected(back));
    EXPECT_FALSE(selected(front));
    ASSERT_EQ(undoSteps.size(), 1u);
    EXPECT_EQ(undoSteps[0].second,
              (CanvasTouchController::Frames{{10, 5, 40, 40}, {20, 20, 40, 40}}));

    // Where only the disabled one lies, a drag still moves nothing.
    touch.touchesBegan({55, 55}, 1);
    touch.touchesMoved({65, 60});
    touch.touchesEnded(1);
    EXPECT_EQ(back->frame(), (CanvasRect{10, 5, 40, 40}));
}

TEST_F(CanvasTouchTest, SnapPutsTheTouchedCentreOnTheGrid) {
    grid.updateUnits();
    auto a = addView(model, {0, 0, 20, 20});
    auto b = addView(model, {100, 0, 20, 20}, true);
    touch.showSnapGrid = true;
    touch.touchesBegan({10, 10}, 1);
    touch.touchesMoved({50, 40});
    EXPECT_EQ(a->center(), (CanvasPoint{45, 45}));
    EXPECT_EQ(b->center(), (CanvasPoint{145, 45}));
    touch.touchesEnded(1);
}

TEST_F(CanvasTouchTest, BoxSelectsAnyDirectionAndUndoesWhatItLeaves) {
    model.currentFixtureModeType = FixtureModeType::SELECT_BOX;
    auto a = addView(model, {100, 100, 20, 20});
    auto b = addView(model, {200, 100, 20, 20});
    auto rotated = addView(model, {300, 100, 100, 10});
    rotated->shape = TessaroTouchMoveShape::Bar;
    rotated->setRotationAngle(90);

    touch.touchesBegan({250, 150}, 1);  // up and to the left
    touch.touchesMoved({90, 90});
    EXPECT_TRUE(selected(a) && selected(b));
    touch.touchesMoved({190, 90});
    EXPECT_FALSE(selected(a));
    EXPECT_TRUE(selected(b));
    touch.touchesEnded(1);
    EXPECT_TRUE(undoSteps.empty());

    // The rotated bar stands from y 60 to 160 at x 345..355: a box over its
    // unrotated ends reaches its bounding box but not the bar itself.
    touch.touchesBegan({300, 100}, 1);
    touch.touchesMoved({330, 110});
    EXPECT_FALSE(selected(rotated));
    touch.touchesMoved({350, 110});
    EXPECT_TRUE(selected(rotated));
    touch.touchesEnded(1);

    // With two fingers down no box is drawn.
    model.currentFixtureModeType = FixtureModeType::DESELECT_BOX;
    touch.touchesBegan({0, 0}, 2);
    touch.touchesMoved({500, 500});
    EXPECT_TRUE(selected(b));
    touch.touchesEnded(2);
}

// A square an imported project stored turned is drawn unturned: the box meets its drawn body.
// A box's changes of many views are told as one selection a move, so the edited layer looks its
// lists up once for all of them.
TEST_F(CanvasTouchTest, ABoxTellsItsChangesAsOneSelectionAMove) {
    model.currentFixtureModeType = FixtureModeType::SELECT_BOX;
    std::vector<TessaroTouchMoveView::Ref> views;
    int reports = 0, alone = 0;
    for (int i = 0; i < 6; ++i) {
        views.push_back(addView(model, {100.0 + 40 * i, 100, 20, 20}));
        views.back()->updateEffectFixtureSelection = [&](TessaroTouchMoveView&) {
            ++reports;
            if (!inSelection) ++alone;
        };
    }
    touch.touchesBegan({90, 90}, 1);
    const int before = oneSelections;
    touch.touchesMoved({400, 130});  // over every view
    touch.touchesMoved({190, 130});  // back off the last three
    EXPECT_EQ(oneSelections - before, 2);
    EXPECT_GE(reports, 6 + 3);
    EXPECT_EQ(alone, 0);
    touch.touchesEnded(1);
    EXPECT_TRUE(selected(views[0]) && selected(views[2]));
    EXPECT_FALSE(selected(views[3]));
}

TEST_F(CanvasTouchTest, BoxMeetsATurnedSquareWhereItIsDrawn) {
    model.currentFixtureModeType = FixtureModeType::SELECT_BOX;
    auto square = addView(model, {300, 100, 100, 10});
    square->setRotationAngle(90);  // a turned frame would stand at x 345..355, y 60..160
    touch.touchesBegan({305, 90}, 1);
    touch.touchesMoved({320, 120});  // over its drawn left end, off the turned frame
    EXPECT_TRUE(selected(square));
    touch.touchesEnded(1);
    square->setTessaroSelectedMode(TessaroSelectedMode::Unselected);
    touch.touchesBegan({340, 130}, 1);
    touch.touchesMoved({360, 150});  // only over where a turned frame would stand
    EXPECT_FALSE(selected(square));
    touch.touchesEnded(1);
}

// The pencil reaches what is drawn under it: a strip turned upright is met where it stands,
// not where its unturned frame lies.
TEST_F(CanvasTouchTest, PencilSelectsTurnedStripsWhereTheyAreDrawn) {
    model.currentFixtureModeType = FixtureModeType::SELECT_SINGLE;
    // Drawn from y 60 to 160 at x 345..355; the frame lies at y 100..110, x 300..400.
    auto strip = addView(model, {300, 100, 100, 10});
    strip->shape = TessaroTouchMoveShape::Bar;
    strip->setRotationAngle(90);
    struct Case {
        CanvasPoint at;
        bool selects;
    };
    const Case cases[] = {
        {{350, 150}, true},   // on the drawn strip, off its frame
        {{355, 60}, true},    // its drawn corner
        {{356, 150}, false},  // one past its drawn edge
        {{310, 105}, false},  // inside the frame, where nothing is drawn
        {{390, 105}, false},
    };
    for (const auto& c : cases) {
        strip->setTessaroSelectedMode(TessaroSelectedMode::Unselected);
        touch.touchesBegan({200, 300}, 1);
        touch.touchesMoved(c.at);
        touch.touchesEnded(1);
        EXPECT_EQ(selected(strip), c.selects) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(CanvasTouchTest, WarpTapReturnsToBoxSelectADragDoesNot) {
    auto a = addView(model, {0, 0, 20, 20}, true);
    model.currentFixtureModeType = FixtureModeType::WARP;
    touch.touchesBegan({10, 10}, 1);
    touch.touchesMoved({40, 10});
    touch.touchesEnded(1);
    EXPECT_EQ(model.currentFixtureModeType, FixtureModeType::WARP);
    EXPECT_EQ(a->center(), (CanvasPoint{40, 10}));
    // A drag of the whole canvas with space held is no tap: warp stays, its box on the moved
    // selection.
    touch.dragAll = true;
    touch.touchesBegan({500, 500}, 1);
    touch.touchesMoved({530, 520});
    touch.touchesEnded(1);
    touch.dragAll = false;
    EXPECT_EQ(model.currentFixtureModeType, FixtureModeType::WARP);
    EXPECT_EQ(a->center(), (CanvasPoint{70, 30}));
    EXPECT_EQ(warp.warpBoxFrame, (CanvasRect{60, 20, 20, 20}));
    touch.touchesBegan({500, 500}, 1);
    touch.touchesEnded(1);
    EXPECT_EQ(model.currentFixtureModeType, FixtureModeType::SELECT_BOX);
}

}  // namespace
}  // namespace Plendra
