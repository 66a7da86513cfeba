/*
 * Runs a shown timeline screen on three layers in a store of its own and checks that rows, editor,
 * magnet, reordering and zoom agree with the layers and the time window. Tests act through the
 * screen's handlers or through simulated mouse and wheel events, then read the layers, the cell
 * view models and the widgets back. Layer times count hundredths of a second, whereas the window
 * and the axis unit count milliseconds, so a factor of 10 separates them.
 */
#include "Timeline/Views/TimelineScreen.h"

#include <gtest/gtest.h>

#include <QSlider>
#include <QTest>

#include "../HeldQueue.h"
#include "Canvas/TimeViewModel.h"
#include "Canvas/TimelineViewModel.h"
#include "Controls/Views/TessaroRangerSlider.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Shell/Views/PopoverWidget.h"
#include "Store/ProjectManager.h"
#include "Store/StoreEntities.h"
#include "support/QtTestApplication.h"

// Font lookups keep a cache for the process's life.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using namespace Plendra;

class TimelineScreenTest : public ::testing::Test {
protected:
    // The application object comes before any widget, and the layers before the reload that turns
    // them into rows. A fatal failure in here keeps the test body from running.
    void SetUp() override {
        QtTestApplication::shared();
        clock.wallClock = [] { return 50.0; };
        clock.timerQueue = std::make_shared<TimelineTest::HeldQueue>();
        clock.projectManager = &pm;
        timeline.projectManager = &pm;
        timeline.timeViewModel = &clock;
        for (int i = 0; i < 3; ++i) {
            auto* layer = pm.context().insert<TessaroLayer>();
            // Starts 0, 100, 200 and ends 500, 600, 700: the rows differ in their times, and the
            // longest layer ends at 7 s.
            layer->setStartTime(100 * i);
            layer->setEndTime(500 + 100 * i);
            layer->setName("layer " + std::to_string(i));
            pm.currentLayers.push_back(layer);
        }
        screen = std::make_unique<TimelineScreen>(timeline, clock, nullptr, window);
        timeline.reloadTimeline();
        screen->resize(1200, 500);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    // The slider-local point of a value on a row.
    QPoint pointOf(int row, qint64 value) {
        auto* cell = screen->cellAt(row);
        const auto& m = cell->slider->model();
        // positionForValue counts from time zero; the offset takes off the thumb and the points
        // scrolled away to the left. With the window starting at 1000 ms and 0.1 points per ms,
        // that is 100 points beyond the thumb's width.
        const double offset = m.thumbWidth + double(window.startMillis) * cell->pointsPerMilli();
        return QPoint(int(m.positionForValue(value) - offset), cell->slider->height() / 2);
    }

    // Members die in reverse order: the screen goes first, while the models and the window it was
    // given still stand, and the folder goes last, after the manager whose store lies in it.
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    TimeViewModel clock;
    TimelineViewModel timeline;
    TessaroTimeWindow window;
    std::unique_ptr<TimelineScreen> screen;
};

TEST_F(TimelineScreenTest, RowsSelectOneAtATimeAndShowTheEditor) {
    ASSERT_EQ(screen->rowCount(), 3);
    EXPECT_EQ(screen->cellAt(2)->nameEffectLabel->text(), "layer 2");
    screen->effectCellTouchDown(1);
    EXPECT_EQ(timeline.selectedEffectIndex, 1u);
    EXPECT_EQ(pm.currentLayer, pm.currentLayers[1]);
    EXPECT_TRUE(screen->cellAt(1)->isSelected());
    EXPECT_TRUE(screen->editorView->isVisible());
    EXPECT_EQ(screen->editorModel.total(0), 100);
    EXPECT_EQ(screen->editorModel.total(1), 600);

    screen->selectRow(2);
    EXPECT_FALSE(screen->cellAt(1)->isSelected());
    EXPECT_TRUE(screen->cellAt(2)->isSelected());
    screen->deselect();
    EXPECT_FALSE(timeline.selectedEffectIndex);
    EXPECT_FALSE(screen->editorView->isVisible());
    screen->deselect();  // nothing selected: nothing happens
}

TEST_F(TimelineScreenTest, DraggingAThumbRetimesTheLayerAndShowsItsTime) {
    auto* slider = screen->cellAt(0)->slider;
    const QPoint from = pointOf(0, 500);
    QTest::mousePress(slider, Qt::LeftButton, {}, from);
    QTest::mouseMove(slider, from + QPoint(40, 0));
    // The layer is retimed while the button is still down, not only on release.
    EXPECT_GT(pm.currentLayers[0]->endTime(), 500);
    EXPECT_EQ(pm.currentLayers[0]->startTime(), 0);
    EXPECT_TRUE(screen->indicatorValueView->isVisible());
    QTest::mouseRelease(slider, Qt::LeftButton, {}, from + QPoint(40, 0));
    EXPECT_FALSE(screen->indicatorValueView->isVisible());
    EXPECT_EQ(timeline.timelineCellVMs[0].endTimeEffect, pm.currentLayers[0]->endTime());
    EXPECT_EQ(pm.currentLayers[1]->endTime(), 600);
}

TEST_F(TimelineScreenTest, MagnetGivesEveryRowTheAxisUnit) {
    screen->magnetButton->click();
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(screen->cellAt(r)->range, screen->axisScale.unit);
        EXPECT_TRUE(screen->cellAt(r)->slider->model().isMoveByRange);
        // The axis unit is in ms and the slider works in hundredths: a unit of 1000 becomes 100.
        EXPECT_EQ(screen->cellAt(r)->slider->model().range, screen->axisScale.unit / 10);
    }
    timeline.reloadTimeline();  // newly configured rows snap too
    EXPECT_EQ(screen->cellAt(0)->range, screen->axisScale.unit);
    screen->magnetButton->click();
    for (int r = 0; r < 3; ++r) EXPECT_EQ(screen->cellAt(r)->range, -1);
}

TEST_F(TimelineScreenTest, ReorderStartsOnlyLeftOfTheSlider) {
    auto* cell = screen->cellAt(0);
    EXPECT_TRUE(screen->canDragCellFrom(0, 20));
    EXPECT_FALSE(screen->canDragCellFrom(0, cell->sliderContainerView->x() + 30));
    screen->endDrag();  // no move yet: nothing to reorder
    screen->dragCellFrom(0, 1);
    // The source stays row 0, its place when the drag began. Were the first move applied already,
    // row 0 would hold layer 1 and that layer would end at the bottom.
    screen->dragCellFrom(0, 2);
    screen->endDrag();
    EXPECT_EQ(timeline.timelineCellVMs[2].name, "layer 0");
    EXPECT_EQ(timeline.selectedEffectIndex, 2u);
    EXPECT_EQ(screen->cellAt(2)->nameEffectLabel->text(), "layer 0");
}

TEST_F(TimelineScreenTest, ArrowsAndZoomFitSpansAndWheelZooms) {
    auto* cell = screen->cellAt(0);
    screen->showTimeRange(10'000, 20'000);  // every bar lies left of the window
    EXPECT_DOUBLE_EQ(cell->leftArrowAlpha(), 1);
    EXPECT_DOUBLE_EQ(cell->rightArrowAlpha(), 0);
    screen->zoomButtonAction();
    const double O = screen->navigation.originZeroPosition;
    // The 7000 ms up to the longest layer's end fill k, the width between O and the zoom button,
    // and the window starts earlier by what O covers at that scale. With O = 100 and k = 1000 it
    // would start at -700.
    const double k = 1200 - O - screen->zoomButton->width();
    EXPECT_EQ(window.startMillis, -int64_t(O * 7000 / k));
    const int64_t span = window.endMillis - window.startMillis;
    QWheelEvent wheel(QPointF(600, 100), screen->mapToGlobal(QPointF(600, 100)), {}, {0, 120},
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(screen.get(), &wheel);
    EXPECT_LT(window.endMillis - window.startMillis, span);
}

TEST_F(TimelineScreenTest, EditorFieldSliderRetimesTheLayerAndClosingRestoresTheClock) {
    screen->selectRow(0);
    clock.previousPlayMode = PlayMode::PAUSED;
    screen->editorView->timeFieldTapped(1, TimeProperty::SECONDS);  // end's seconds
    auto* popover = screen->editorView->popover();
    ASSERT_NE(popover, nullptr);
    auto* slider = popover->findChild<QSlider*>("editTimeSlider");
    ASSERT_NE(slider, nullptr);
    // Only the seconds change: the end of 500 is 5.00 s and becomes 9.00 s, 900.
    slider->setValue(9);
    EXPECT_EQ(pm.currentLayers[0]->endTime(), 900);
    EXPECT_EQ(screen->cellAt(0)->slider->upperValue(), 900);
    popover->close();
    EXPECT_EQ(clock.playMode, PlayMode::PAUSED);
    // Fade fields of a 9 s layer: hours and minutes cannot be edited.
    EXPECT_FALSE(screen->editorView->fieldButton(2, TimeProperty::HOURS)->isEnabled());
    EXPECT_TRUE(screen->editorView->fieldButton(2, TimeProperty::SECONDS)->isEnabled());
}

}  // namespace
