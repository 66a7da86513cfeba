/*
 * Drives the canvas widget with synthetic mouse, wheel, key and context menu events and checks
 * what changes in the model, the view frames and the callbacks. The fixture class builds one shown
 * canvas over a model holding a single circle, with callbacks that forward to slots a test may
 * fill. Many tests cut a gesture off part-way, by a zoom, a secondary click, a hidden canvas or
 * another window, and check that no touch or drag state is left over and that finished work is
 * kept. Events are delivered directly, so results can be read at once; only timed effects and
 * window changes are waited for.
 */
#include "Canvas/Views/FixtureArrangerCanvas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QTest>
#include <QWheelEvent>
#include <type_traits>

#include "Canvas/FixtureArrangerCommands.h"
#include "CanvasViewsApp.h"
#include "support/QtWaitAssert.h"

namespace Plendra {
namespace {

// What the canvas and its parts answer with is all given: none is left to a default.
static_assert(!std::is_default_constructible_v<FixtureArrangerCanvas::Links>);
static_assert(!std::is_default_constructible_v<CanvasTouchController::Links>);
static_assert(!std::is_default_constructible_v<WarpViewModel::Links>);
static_assert(!std::is_default_constructible_v<ZoomViewModel::Links>);
static_assert(!std::is_default_constructible_v<FixtureArrangerCommands::Links>);

// Each test starts with a fresh canvas and one circle of 40 by 40 at (100, 100). Its centre is
// (120, 120), the point the tests press to hit it; (300, 300) and (500, 500) are empty canvas.
class CanvasWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs the application object before the first widget, which is why the canvas is a
        // pointer filled here and not a member built with the fixture.
        canvasViewsApplication();
        // The canvas answers through the fixture's slots, which a test fills at any time.
        canvas = std::make_unique<FixtureArrangerCanvas>(
            model, painter,
            FixtureArrangerCanvas::Links{
                .touch = {.registerUndo =
                              [this](const auto& before, const auto& after) {
                                  // The test matters because calling an empty std::function
                                  // throws; with it, a test sets just the slots it looks at.
                                  if (registerUndo) registerUndo(before, after);
                              },
                          .selectionChanged =
                              [this](bool any) {
                                  if (selectionChanged) selectionChanged(any);
                              },
                          .drawLine =
                              [this](CanvasPoint a, CanvasPoint b) {
                                  if (drawLine) drawLine(a, b);
                              },
                          .updateBox = nullptr,
                          .hideBox = nullptr,
                          .leaveWarp = nullptr,
                          .movedAll = nullptr,
                          .inOneSelection = nullptr},
                .warp = {.updateWarpBox = nullptr, .showHideWarp = nullptr},
                .secondaryClick =
                    [this](QPoint p) {
                        if (secondaryClick) secondaryClick(p);
                    },
                .longPress =
                    [this](QPoint p) {
                        if (longPress) longPress(p);
                    },
                .visibleRect = nullptr,
                .labelOf = nullptr,
                .beforeRender = nullptr,
                .imageReady = nullptr,
                .pinched = nullptr});
        canvas->resize(800, 600);
        canvas->show();
        view = TessaroTouchMoveView::make(TessaroTouchMoveShape::Circle, {100, 100, 40, 40});
        // The null handle means the view has no stored fixture behind it, so these tests need no
        // store.
        model.fixturesDictionary.push_back({view, nullptr});
    }
    // A dy of 120 is one wheel notch in Qt, and a negative one scrolls down. The default phase is
    // that of a plain mouse wheel, which sends no end event, so the gesture then has to end on its
    // idle time.
    void wheel(QPoint at, int dy, Qt::ScrollPhase phase = Qt::NoScrollPhase) {
        QWheelEvent e(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton,
                      Qt::NoModifier, phase, false);
        QApplication::sendEvent(canvas.get(), &e);
    }

    FixtureModel model;
    FixturePainter painter{[] { return false; }};
    std::function<void(const CanvasTouchController::Frames&, const CanvasTouchController::Frames&)>
        registerUndo;
    std::function<void(CanvasPoint, CanvasPoint)> drawLine;
    std::function<void(bool)> selectionChanged;
    std::function<void(QPoint)> secondaryClick, longPress;
    // Declared after the model, the painter and the slots its callbacks use, so it is destroyed
    // before them.
    std::unique_ptr<FixtureArrangerCanvas> canvas;
    TessaroTouchMoveView::Ref view;
};

TEST_F(CanvasWidgetTest, ClickSelectsAndPaints) {
    QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, QPoint(120, 120));
    EXPECT_EQ(view->tessaroSelectedMode, TessaroSelectedMode::Selected);
    EXPECT_FALSE(canvas->renderer.image().isNull());
    EXPECT_GT(painter.drawCount, 0);
    // The same point again toggles the fixture back, so a plain click adds to or takes from the
    // selection.
    QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, QPoint(120, 120));
    EXPECT_EQ(view->tessaroSelectedMode, TessaroSelectedMode::Unselected);
}

TEST_F(CanvasWidgetTest, WheelDownZoomsInUpZoomsOutAndEndsWhenIdle) {
    wheel({400, 300}, -120);
    const double in = canvas->zoom.currentZoom;
    EXPECT_GT(in, 1.0);
    // The zoom scales the frames of the views themselves, not just the painted picture: the width
    // was 40 before the notch.
    EXPECT_GT(view->frame().width, 40);
    WAIT_ASSERT_WITH_TIMEOUT(!canvas->wheelZoom.active(), 10000);
    // The scale within a gesture is back at 1 once the gesture has ended, while currentZoom keeps
    // the zoom reached.
    EXPECT_EQ(canvas->zoom.lastZoomScale, 1.0);
    wheel({400, 300}, 120);
    EXPECT_LT(canvas->zoom.currentZoom, in);
    // The second gesture ends by an explicit end phase with no movement, so no waiting is needed
    // here.
    wheel({400, 300}, 0, Qt::ScrollEnd);
    EXPECT_FALSE(canvas->wheelZoom.active());
}

// Space held on the canvas and let go after the focus went elsewhere (a popover or an alert
// came up): the release never comes to the canvas, and its next drag is a drag again, not one
// that moves every fixture.
TEST_F(CanvasWidgetTest, SpaceLetGoElsewhereEndsTheDragOfAll) {
    QWidget elsewhere;
    // The first round takes the focus away with another window, the second hides the canvas. The
    // key release goes to the other widget in both, so the canvas has to end the drag by itself.
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        canvas->show();
        canvas->activateWindow();
        // Activation is asynchronous, and the canvas gains real focus, and can later lose it, only
        // in an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(canvas.get()));
        canvas->setFocus();
        QTest::keyPress(canvas.get(), Qt::Key_Space);
        ASSERT_TRUE(canvas->touch.dragAll);
        if (hidden) {
            canvas->hide();
        } else {
            elsewhere.show();
            elsewhere.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        }
        QTest::keyRelease(&elsewhere, Qt::Key_Space);
        EXPECT_FALSE(canvas->touch.dragAll);
        // Out of the way, so that the canvas can become the active window again in the next round.
        elsewhere.hide();
    }
}

TEST_F(CanvasWidgetTest, GesturesCancelTheTouchSecondaryClickAndSpaceDrag) {
    std::vector<CanvasTouchController::Frames> undo;
    registerUndo = [&](const auto&, const auto& after) { undo.push_back(after); };
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, QPoint(120, 120));
    wheel({400, 300}, -120);  // a starting gesture cancels the touch
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, QPoint(120, 120));
    // The wheel came between press and release and the fixture had not been dragged, so there is
    // no move to undo.
    EXPECT_TRUE(undo.empty());

    QPoint clicked;
    secondaryClick = [&](QPoint p) { clicked = p; };
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 6),
                           canvas->mapToGlobal(QPoint(5, 6)));
    QApplication::sendEvent(canvas.get(), &menu);
    EXPECT_EQ(clicked, QPoint(5, 6));

    // The whole canvas dragged with space held keeps the selection: the drag is no tap.
    view->setTessaroSelectedMode(TessaroSelectedMode::Selected);
    // Read here and not at the start, because the zoom above scales the frames.
    const CanvasPoint before = view->center();
    QTest::keyPress(canvas.get(), Qt::Key_Space);
    // A second press with no release between must not upset the hold: the single release further
    // down still has to end it.
    QTest::keyPress(canvas.get(), Qt::Key_Space, {}, -1);
    // The press lands on empty canvas, so the circle can move only because space drags everything.
    // From (500, 500) to (530, 510) its centre must shift by 30 and 10.
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, QPoint(500, 500));
    QTest::mouseMove(canvas.get(), QPoint(530, 510));
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, QPoint(530, 510));
    QTest::keyRelease(canvas.get(), Qt::Key_Space);
    EXPECT_NEAR(view->center().x, before.x + 30, 1e-9);
    EXPECT_NEAR(view->center().y, before.y + 10, 1e-9);
    EXPECT_EQ(view->tessaroSelectedMode, TessaroSelectedMode::Selected);
    EXPECT_FALSE(canvas->touch.dragAll);
}

TEST_F(CanvasWidgetTest, PencilStrokesShowForAMoment) {
    model.currentFixtureModeType = FixtureModeType::SELECT_SINGLE;
    // Feeds the lines reported by the touch side back into the canvas, the link that makes a
    // stroke visible.
    drawLine = [this](CanvasPoint a, CanvasPoint b) {
        canvas->addPencilSegment({a.x, a.y}, {b.x, b.y});
    };
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(canvas.get(), QPoint(320, 300));
    QTest::mouseMove(canvas.get(), QPoint(340, 310));
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, QPoint(340, 310));
    // Three points give two segments, (300, 300) to (320, 300) and (320, 300) to (340, 310).
    EXPECT_EQ(canvas->pencilSegmentCount(), 2u);
    const QImage shown = canvas->grab().toImage();
    // The point halfway along the first, level segment. The picture has to be grabbed before the
    // segments time out, which the last line waits for.
    EXPECT_EQ(shown.pixelColor(310, 300), QColor(Qt::black));
    WAIT_ASSERT_EQ_WITH_TIMEOUT(canvas->pencilSegmentCount(), 0u, 10000);
}

TEST_F(CanvasWidgetTest, LongPressIsReported) {
    int pressed = 0;
    longPress = [&](QPoint) { ++pressed; };
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, QPoint(300, 300));
    WAIT_ASSERT_WITH_TIMEOUT(pressed == 1, 10000);
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, QPoint(300, 300));
    // The release after a long press must not report it a second time.
    EXPECT_EQ(pressed, 1);
}

// A drag cut off part-way (here a secondary click while the fixture is held) keeps the move
// the window shows and gives it its one undo step, which puts the fixture back.
TEST_F(CanvasWidgetTest, ADragCutOffPartWayKeepsItsMoveUndoable) {
    std::vector<std::pair<CanvasTouchController::Frames, CanvasTouchController::Frames>> undo;
    registerUndo = [&](const auto& before, const auto& after) { undo.emplace_back(before, after); };
    const CanvasRect before = view->frame();
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, QPoint(120, 120));
    QTest::mouseMove(canvas.get(), QPoint(170, 150));
    // The frame follows the pointer during the drag, 170 - 120 = 50, before any undo step exists.
    // If this failed, the checks after it would mean nothing.
    ASSERT_NEAR(view->frame().x, before.x + 50, 1e-9);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(170, 150),
                           canvas->mapToGlobal(QPoint(170, 150)));
    QApplication::sendEvent(canvas.get(), &menu);
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, QPoint(170, 150));
    // The secondary click closes the drag and registers the step; the mouse release that follows
    // must not add another.
    ASSERT_EQ(undo.size(), 1u);
    // The pair holds the frames before and after the drag, and index 0 is the only fixture in the
    // model.
    EXPECT_NEAR(undo[0].first.at(0).x, before.x, 1e-9);
    EXPECT_NEAR(undo[0].second.at(0).x, before.x + 50, 1e-9);
    EXPECT_NEAR(view->frame().y, before.y + 30, 1e-9);

    // A touch cut off before it moved anything adds no step.
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, QPoint(170, 150));
    QApplication::sendEvent(canvas.get(), &menu);
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, QPoint(170, 150));
    EXPECT_EQ(undo.size(), 1u);
}

// A box selection cut off part-way keeps what it selected, and the tool bar is told of it as
// at the end of a touch.
TEST_F(CanvasWidgetTest, ABoxSelectionCutOffPartWayTellsTheToolBar) {
    model.currentFixtureModeType = FixtureModeType::SELECT_BOX;
    std::vector<bool> told;
    selectionChanged = [&](bool any) { told.push_back(any); };
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, QPoint(50, 50));
    // The box from (50, 50) to (200, 200) encloses the circle, which is selected while the box is
    // still being drawn.
    QTest::mouseMove(canvas.get(), QPoint(200, 200));
    ASSERT_EQ(view->tessaroSelectedMode, TessaroSelectedMode::Selected);
    wheel({400, 300}, -120);
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(view->tessaroSelectedMode, TessaroSelectedMode::Selected);
    // Exactly one call: the zoom that cuts the box off reports the selection, and the later
    // release stays silent.
    EXPECT_EQ(told, std::vector<bool>{true});
}

// A press whose release never reaches the canvas (a long press opens a popup that takes it,
// the canvas is hidden, a modal window blocks it) counts as a touch no longer: the next box
// drag is one touch and selects what it crosses.
TEST_F(CanvasWidgetTest, APressWhoseReleaseGoesElsewhereEndsTheTouch) {
    enum class Cut { LongPressPopup, Hidden, Modal };
    for (const Cut cut : {Cut::LongPressPopup, Cut::Hidden, Cut::Modal}) {
        SCOPED_TRACE(int(cut));
        // Each round ends with the circle selected, so the selection is cleared here; otherwise
        // the final check would pass without the box drag doing anything.
        model.currentFixtureModeType = FixtureModeType::SELECT_BOX;
        view->setTessaroSelectedMode(TessaroSelectedMode::Unselected);
        QFrame other(nullptr, cut == Cut::LongPressPopup ? Qt::Popup : Qt::Window);
        other.resize(50, 50);
        // Just the popup round waits for the long press to show this window; the other two cut the
        // press off straight away.
        longPress = [&](QPoint) { other.show(); };
        QTest::mousePress(canvas.get(), Qt::LeftButton, {}, QPoint(300, 300));
        if (cut == Cut::LongPressPopup) {
            WAIT_ASSERT_WITH_TIMEOUT(other.isVisible(), 10000);
            // The release is given to the popup, as it would be when a popup has taken the mouse,
            // and the canvas never sees it.
            QTest::mouseRelease(&other, Qt::LeftButton, {}, QPoint(10, 10));
        } else if (cut == Cut::Hidden) {
            canvas->hide();
            // Shown again at once, since the box drag below needs a visible canvas; the hide alone
            // has to end the touch.
            canvas->show();
        } else {
            // The modality is set before the window is shown, because Qt does not apply a change
            // to a window already visible.
            other.setWindowModality(Qt::ApplicationModal);
            other.show();
            QTest::mouseRelease(&other, Qt::LeftButton, {}, QPoint(10, 10));
        }
        other.hide();
        // The callback refers to a window that dies at the end of this round, so it is dropped
        // before the canvas is pressed again.
        longPress = nullptr;
        // A count left at 1 would make the next press look like a second finger, and the box drag
        // would not be one touch.
        EXPECT_EQ(canvas->touch.simultaneousTouches, 0);
        QTest::mousePress(canvas.get(), Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseMove(canvas.get(), QPoint(200, 200));
        QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, QPoint(200, 200));
        EXPECT_EQ(view->tessaroSelectedMode, TessaroSelectedMode::Selected);
        EXPECT_EQ(canvas->touch.simultaneousTouches, 0);
    }
}

}  // namespace
}  // namespace Plendra
