#include "Timeline/Views/TimelineViewController.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QPointingDevice>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "../HeldQueue.h"
#include "Controls/Views/EditParameterEffectPopoverViewController.h"
#include "Controls/Views/EffectTimeCell.h"
#include "Controls/Views/EffectTimeFields.h"
#include "Controls/Views/PopoverPresentation.h"
#include "Controls/Views/TessaroLabel.h"
#include "Controls/Views/TessaroRangeSliderThumbView.h"
#include "Controls/Views/TessaroRangerSlider.h"
#include "Controls/Views/TessaroSliderView.h"
#include "Playback/TimeViewModel.h"
#include "Playback/TimelineViewModel.h"
#include "Plendra/Playback/ClockEffectsLog.h"
#include "Plendra/Store/FakeScheduledEffect.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Presentation/Views/ElidedLabel.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Store/ProjectManager.h"
#include "Store/StoreEntities.h"
#include "support/QtTestApplication.h"
#include "support/QtWaitAssert.h"
#include "support/ShownToolTip.h"
#include "support/SliderMouse.h"
#include "support/TableMouse.h"

// Font lookups keep a cache for the process's life.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using namespace Plendra;

class TimelineViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QtTestApplication::shared();
        clock.wallClock = [] { return 50.0; };
        clock.timerQueue = std::make_shared<TimelineTest::HeldQueue>();
        for (int i = 0; i < 3; ++i) {
            auto* layer = pm.context().insert<TessaroLayer>();
            layer->setStartTime(100 * i);
            layer->setEndTime(500 + 100 * i);
            layer->setName("layer " + std::to_string(i));
            pm.currentLayers.push_back(layer);
        }
        screen = std::make_unique<TimelineViewController>(timeline, clock, window);
        timeline.reloadTimeline();
        screen->resize(1200, 500);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    // The slider-local point of a value on a row.
    QPoint pointOf(int row, qint64 value) {
        auto* cell = screen->cellAt(row);
        const auto& m = cell->slider->model();
        const double offset = m.thumbWidth + double(window.startMillis) * cell->pointsPerMilli();
        return QPoint(int(m.positionForValue(value) - offset), cell->slider->height() / 2);
    }

    // The first row's end thumb pressed at `from` and dragged 40 points right, still held.
    std::unique_ptr<QtTest::Drag> holdFirstEnd(QPoint from) {
        auto* slider = screen->cellAt(0)->slider;
        auto drag = std::make_unique<QtTest::Drag>(slider, from);
        EXPECT_EQ(drag->target(), slider->upperThumbView());
        drag->moveTo(from + QPoint(40, 0));
        return drag;
    }

    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    PlaybackTest::ClockEffectsLog effects;
    TimeViewModel clock{effects, pm};
    TimelineViewModel timeline{effects, pm, clock};
    TessaroTimeWindow window;
    std::unique_ptr<TimelineViewController> screen;
};

TEST_F(TimelineViewControllerTest, RowsSelectOneAtATimeAndShowTheEditor) {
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

// Layer names alike up to their last character and longer than a row's name end with an
// ellipsis, and each tooltip tells its name whole; the name still takes the double tap.
TEST_F(TimelineViewControllerTest, LongLayerNamesAlikeToTheEndAreToldApart) {
    const std::string stem = "Warm white chaser over the north facade windows, ";
    pm.currentLayers[0]->setName(stem + "A");
    pm.currentLayers[1]->setName(stem + "B");
    timeline.reloadTimeline();
    QApplication::processEvents();
    for (int row = 0; row < 2; ++row) {
        QLabel* name = screen->cellAt(row)->nameEffectLabel;
        auto* cut = dynamic_cast<ElidedLabel*>(name);
        ASSERT_TRUE(cut) << "the name is cut with no ellipsis";
        EXPECT_EQ(name->text(), QString::fromStdString(stem + (row == 0 ? "A" : "B")));
        EXPECT_TRUE(cut->shownText().endsWith(QChar(0x2026)));
        EXPECT_EQ(shownToolTip(name), name->text());
    }
}

// A layer's ends are drawn on the axis where their times are, where the play head stands at
// those times: with few rows and with enough rows for the list to scroll (its scroll bar
// narrows the rows, and the axis with them).
TEST_F(TimelineViewControllerTest, ALayersEndsLieOnTheAxisAtTheirTimes) {
    for (const int rows : {3, 30}) {
        while (pm.currentLayers.size() < size_t(rows)) {
            auto* layer = pm.context().insert<TessaroLayer>();
            layer->setStartTime(100);
            layer->setEndTime(600);
            layer->setName("more");
            pm.currentLayers.push_back(layer);
        }
        timeline.reloadTimeline();
        screen->reloadRows();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        for (const qint64 value : {100, 500, 600}) {
            const QPoint at = pointOf(0, value);
            const int x = screen->cellAt(0)->slider->mapTo(screen.get(), at).x();
            // Within the whole points the bar's ends and the point are cut to.
            EXPECT_NEAR(x, screen->navigation.headX(10 * value), 2.0)
                << rows << " rows, value " << value;
        }
    }
}

TEST_F(TimelineViewControllerTest, DraggingAThumbRetimesTheLayerAndShowsItsTime) {
    const QPoint from = pointOf(0, 500);
    auto drag = holdFirstEnd(from);
    EXPECT_GT(pm.currentLayers[0]->endTime(), 500);
    EXPECT_EQ(pm.currentLayers[0]->startTime(), 0);
    EXPECT_TRUE(screen->indicatorValueView->isVisible());
    drag->release(from + QPoint(40, 0));
    EXPECT_FALSE(screen->indicatorValueView->isVisible());
    EXPECT_EQ(timeline.timelineCellVMs[0].endTimeEffect, pm.currentLayers[0]->endTime());
    EXPECT_EQ(pm.currentLayers[1]->endTime(), 600);
}

// The window narrowed and widened again while a thumb is held: the layout alone moves no
// time; the pointer's own moves go on retiming the layer, at the scale the row now has.
TEST_F(TimelineViewControllerTest, AResizeUnderAHeldThumbMovesNoTime) {
    const QPoint from = pointOf(0, 500);
    auto drag = holdFirstEnd(from);
    const int64_t held = pm.currentLayers[0]->endTime();
    ASSERT_GT(held, 500);
    for (const int width : {700, 1200}) {
        screen->resize(width, 500);
        QApplication::processEvents();
        drag->moveTo(from + QPoint(40, 0));
        EXPECT_EQ(pm.currentLayers[0]->endTime(), held) << "at width " << width;
    }
    drag->moveTo(from + QPoint(60, 0));
    const int64_t moved = pm.currentLayers[0]->endTime();
    EXPECT_GT(moved, held);
    EXPECT_LT(moved - held, held - 500);
    drag->release(from + QPoint(60, 0));
    EXPECT_EQ(pm.currentLayers[0]->endTime(), moved);
    EXPECT_EQ(pm.currentLayers[0]->startTime(), 0);
}

TEST_F(TimelineViewControllerTest, MagnetGivesEveryRowTheAxisUnit) {
    screen->magnetButton->click();
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(screen->cellAt(r)->range, screen->axisScale.unit);
        EXPECT_TRUE(screen->cellAt(r)->slider->model().isMoveByRange);
        EXPECT_EQ(screen->cellAt(r)->slider->model().range, screen->axisScale.unit / 10);
    }
    timeline.reloadTimeline();  // newly configured rows snap too
    EXPECT_EQ(screen->cellAt(0)->range, screen->axisScale.unit);
    screen->magnetButton->click();
    for (int r = 0; r < 3; ++r) EXPECT_EQ(screen->cellAt(r)->range, -1);
}

TEST_F(TimelineViewControllerTest, ReorderStartsOnlyLeftOfTheSlider) {
    auto* cell = screen->cellAt(0);
    EXPECT_TRUE(screen->canDragCellFrom(0, 20));
    EXPECT_FALSE(screen->canDragCellFrom(0, cell->sliderContainerView->x() + 30));
    screen->endDrag();  // no move yet: nothing to reorder
    screen->dragCellFrom(0, 1);
    screen->dragCellFrom(0, 2);
    screen->endDrag();
    EXPECT_EQ(timeline.timelineCellVMs[2].name, "layer 0");
    EXPECT_EQ(timeline.selectedEffectIndex, 2u);
    EXPECT_EQ(screen->cellAt(2)->nameEffectLabel->text(), "layer 0");
}

TEST_F(TimelineViewControllerTest, ArrowsAndZoomFitSpansAndWheelZooms) {
    auto* cell = screen->cellAt(0);
    screen->showTimeRange(10'000, 20'000);  // every bar lies left of the window
    EXPECT_DOUBLE_EQ(cell->leftArrowAlpha(), 1);
    EXPECT_DOUBLE_EQ(cell->rightArrowAlpha(), 0);
    screen->zoomButtonAction();
    const double O = screen->navigation.originZeroPosition;
    const double k = 1200 - O - screen->zoomButton->width();
    EXPECT_EQ(window.startMillis, -int64_t(O * 7000 / k));
    const int64_t span = window.endMillis - window.startMillis;
    QWheelEvent wheel(QPointF(600, 100), screen->mapToGlobal(QPointF(600, 100)), {}, {0, 120},
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(screen.get(), &wheel);
    EXPECT_LT(window.endMillis - window.startMillis, span);
}

// A trackpad scroll zooms around where it began, however far the fingers travel on it: down
// zooms in, up out.
TEST_F(TimelineViewControllerTest, AScrollZoomsAroundWhereItBegan) {
    screen->showTimeRange(20'000, 40'000);
    const auto& g = screen->navigation.geometry;
    auto timeAt = [&](double x) {
        return double(window.startMillis) +
               double(window.endMillis - window.startMillis) * (x - g.axisX) / g.axisWidth;
    };
    auto scroll = [&](Qt::ScrollPhase phase, QPoint pixels) {
        QWheelEvent e(QPointF(600, 100), screen->mapToGlobal(QPointF(600, 100)), pixels, pixels,
                      Qt::NoButton, {}, phase, false);
        QApplication::sendEvent(screen.get(), &e);
    };
    const double under = timeAt(600);
    for (const int way : {1, -1}) {
        const int64_t span = window.endMillis - window.startMillis;
        scroll(Qt::ScrollBegin, {});
        for (int i = 0; i < 3; ++i) scroll(Qt::ScrollUpdate, QPoint(4, 10) * way);
        scroll(Qt::ScrollEnd, {});
        const double f = way > 0 ? TimelineNavigation::maxScale : TimelineNavigation::minscale;
        EXPECT_NEAR(double(window.endMillis - window.startMillis), double(span) / std::pow(f, 3), 3)
            << way;
        EXPECT_NEAR(timeAt(600), under, 6) << way;  // each step truncates to whole ms
    }
}

// A double tap on a row's name selects the row and fits its layer in the window.
TEST_F(TimelineViewControllerTest, ADoubleTapOnARowShowsItsLayer) {
    const auto& vm = timeline.timelineCellVMs[1];
    QTest::mouseDClick(screen->cellAt(1)->nameEffectLabel, Qt::LeftButton);
    EXPECT_EQ(timeline.selectedEffectIndex, 1u);
    const double O = screen->navigation.originZeroPosition;
    const double Z = screen->zoomButton->width();
    const double k = 1200 - O - Z, span = 10.0 * double(vm.endTimeEffect - vm.startTimeEffect);
    EXPECT_EQ(window.startMillis, 10 * vm.startTimeEffect - int64_t(std::floor(O * span / k)));
    EXPECT_EQ(window.endMillis, 10 * vm.endTimeEffect + int64_t(std::floor(Z * span / k)));
    screen->doubleTapOnCell(7);  // no such row
    EXPECT_EQ(timeline.selectedEffectIndex, 1u);
}

TEST_F(TimelineViewControllerTest, EditorFieldSliderRetimesTheLayerAndClosingRestoresTheClock) {
    screen->selectRow(0);
    clock.previousPlayMode = PlayMode::PAUSED;
    auto* editor = screen->editorView;
    const char* titles[] = {"Start", "End", "Fade In", "Fade Out"};
    for (size_t row = 0; row < 4; ++row)
        EXPECT_EQ(editor->cellAt(row)->titleLabel->text(), titles[row]);
    editor->fieldButton(1, TimeProperty::SECONDS)->click();  // end's seconds
    auto* popover = editor->editParameterPopoverController.data();
    ASSERT_NE(popover, nullptr);
    // The value popover, at the field's value and bounded by the field's maximum.
    EXPECT_EQ(popover->value, int(editor->cellAt(1)->secondsValue->text().toInt()));
    ASSERT_TRUE(popover->maxValue);
    EXPECT_EQ(*popover->maxValue, 59);
    EXPECT_EQ(popover->sliderView->maxValue(), 59);
    popover->sliderView->setValue(9);
    popover->sliderView->delegate->sliderViewDidChangeValue(popover->sliderView);
    EXPECT_EQ(pm.currentLayers[0]->endTime(), 900);
    EXPECT_EQ(screen->cellAt(0)->slider->upperValue(), 900);
    EXPECT_EQ(editor->cellAt(1)->secondsValue->text(), "09");
    popoverOf(popover)->close();  // a click outside
    EXPECT_EQ(clock.playMode, PlayMode::PAUSED);
    EXPECT_EQ(editor->editParameterPopoverController, nullptr);
    // Fade fields of a 9 s layer: hours and minutes cannot be edited.
    EXPECT_FALSE(editor->fieldButton(2, TimeProperty::HOURS)->isEnabled());
    EXPECT_FALSE(editor->cellAt(2)->minutesValue->isEnabled());
    EXPECT_TRUE(editor->fieldButton(2, TimeProperty::SECONDS)->isEnabled());
    // The popover opens above the tapped field.
    editor->fieldButton(3, TimeProperty::HUNDRETHS)->click();
    const QRect anchor = editor->sliderAnchor->geometry();
    const QPoint field =
        editor->fieldButton(3, TimeProperty::HUNDRETHS)
            ->mapTo(editor, editor->fieldButton(3, TimeProperty::HUNDRETHS)->rect().center());
    EXPECT_LE(std::abs(anchor.x() - field.x()), 1);
    EXPECT_EQ(*editor->editParameterPopoverController->maxValue, 99);
}

// The phone lays the four times out two by two inside its width, without dividers, and moves
// the canvas's minimap above the editor while it shows.
TEST_F(TimelineViewControllerTest, ThePhoneEditorIsATwoByTwoGridAndMovesTheMinimap) {
    struct Mini : TimelineEditorTimeViewModel::MiniView {
        void moveMiniView(double offset) override { offsets.push_back(offset); }
        std::vector<double> offsets;
    } mini;
    auto link = screen->editorModel.attach(mini);
    auto* editor = screen->editorView;
    editor->setPhone(true);
    screen->resize(390, 600);
    screen->selectRow(0);
    ASSERT_TRUE(editor->isVisible());
    QApplication::processEvents();
    ASSERT_FALSE(mini.offsets.empty());
    EXPECT_EQ(mini.offsets.back(), editor->height() + 70);
    EXPECT_EQ(editor->height(), 2 * TimelineEditorTimeViewController::tabletCellHeight);
    for (size_t row = 0; row < 4; ++row) {
        const QRect cell = editor->cellAt(row)->geometry();
        EXPECT_EQ(cell.x(), int(row % 2) * int(editor->cellWidth)) << row;
        EXPECT_EQ(cell.y(), int(row / 2) * int(editor->cellHeight)) << row;
        EXPECT_LE(editor->collectionView->x() + cell.right(), editor->width()) << row;
        EXPECT_FALSE(editor->cellAt(row)->divider->isVisible()) << row;
        // Every field inside its cell.
        auto* last = editor->fieldButton(row, TimeProperty::HUNDRETHS);
        EXPECT_LE(last->mapTo(editor->cellAt(row), QPoint(last->width(), 0)).x(), cell.width())
            << row;
    }
    screen->deselect();
    EXPECT_EQ(mini.offsets.back(), 70);
}

// The screen resized (a window dragged, a phone turned) while a field's popover is open: the
// popover stands where a fresh tap on the field, now elsewhere, would open it, and still
// edits that field.
TEST_F(TimelineViewControllerTest, AnOpenPopoverFollowsItsFieldAsTheScreenResizes) {
    struct Case {
        const char* what;
        bool phone;
        QSize opened, resized;
    };
    for (const Case& c : {Case{"tablet", false, {1280, 500}, {800, 500}},
                          Case{"desktop", false, {800, 500}, {1600, 500}},
                          Case{"phone", true, {390, 600}, {844, 390}}}) {
        SCOPED_TRACE(c.what);
        auto* editor = screen->editorView;
        editor->setPhone(c.phone);
        screen->resize(c.opened);
        screen->selectRow(0);
        QApplication::processEvents();
        QPushButton* field = editor->fieldButton(1, TimeProperty::SECONDS);  // end's seconds
        field->click();
        const QPointer<EditParameterEffectPopoverViewController> popover =
            editor->editParameterPopoverController.data();
        ASSERT_TRUE(popover);
        screen->resize(c.resized);
        QApplication::processEvents();
        ASSERT_TRUE(popover && popoverOf(popover)->isVisible());
        const QPoint followed = popoverOf(popover)->pos();
        popover->sliderView->setValue(9);
        popover->sliderView->delegate->sliderViewDidChangeValue(popover->sliderView);
        EXPECT_EQ(pm.currentLayers[0]->endTime(), 900);
        popoverOf(popover)->close();
        field->click();
        ASSERT_NE(editor->editParameterPopoverController, nullptr);
        EXPECT_EQ(followed, popoverOf(editor->editParameterPopoverController)->pos());
        popoverOf(editor->editParameterPopoverController)->close();
    }
}

using QtTest::mouseOnTable;
using StoreTest::FakeScheduledEffect;

TEST_F(TimelineViewControllerTest, ALongPressOnANameDragsTheLayerAndTheStoreKeepsTheOrder) {
    auto layers = pm.currentLayers;  // layer 0, 1, 2 from the top: positions 3, 2, 1
    for (size_t i = 0; i < 3; ++i) {
        layers[i]->setPosition(int16_t(3 - i));
        pm.scheduleEffects.push_back(std::make_shared<FakeScheduledEffect>(int64_t(3 - i)));
    }
    pm.scheduleLayers = layers;
    pm.saveContext();
    auto* table = screen->timelineTableView;
    auto onName = [&](int row) {
        const QRect r = table->visualRect(table->model()->index(row, 0));
        return QPoint(r.left() + 20, r.center().y());
    };
    const int lift = table->rowHeight(0) * 2 / 5;

    // Held on the slider: no drag, the order stays.
    const QRect r2 = table->visualRect(table->model()->index(2, 0));
    const QPoint onSlider(screen->cellAt(2)->sliderContainerView->x() + 60, r2.center().y());
    mouseOnTable(table, QEvent::MouseButtonPress, onSlider);
    QTest::qWait(600);
    mouseOnTable(table, QEvent::MouseMove, onName(0) - QPoint(0, lift));
    mouseOnTable(table, QEvent::MouseButtonRelease, onName(0) - QPoint(0, lift));
    EXPECT_EQ(timeline.timelineCellVMs[0].name, "layer 0");

    // Held 500 ms on the bottom row's name, dragged to the top and let go.
    mouseOnTable(table, QEvent::MouseButtonPress, onName(2));
    WAIT_ASSERT_WITH_TIMEOUT(QtTest::dragBegun(table), 10000);
    for (int row : {1, 0}) mouseOnTable(table, QEvent::MouseMove, onName(row) - QPoint(0, lift));
    mouseOnTable(table, QEvent::MouseButtonRelease, onName(0) - QPoint(0, lift));
    WAIT_ASSERT_EQ_WITH_TIMEOUT(timeline.timelineCellVMs[0].name, "layer 2", 10000);
    EXPECT_EQ(screen->cellAt(0)->nameEffectLabel->text(), "layer 2");
    EXPECT_EQ(timeline.selectedEffectIndex, 0u);
    // The dragged layer is on top now: its priority is the highest, saved.
    EXPECT_EQ(pm.currentLayers, (std::vector<TessaroLayer*>{layers[2], layers[0], layers[1]}));
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT position FROM TessaroLayer ORDER BY id"),
              "2\n1\n3\n");
    EXPECT_EQ(pm.scheduleEffects[0]->priorityNumber(), 3);
}

// Every way to choose a row and to let it go: a tap on the row's name selects it as the
// slider's touch does, and a tap on the table below the rows closes the editor again.
TEST_F(TimelineViewControllerTest, ATapOnARowSelectsItAndATapBesideTheRowsDeselects) {
    auto* table = screen->timelineTableView;
    auto onName = [&](int row) {
        const QRect r = table->visualRect(table->model()->index(row, 0));
        return QPoint(r.left() + 20, r.center().y());
    };
    const QRect last = table->visualRect(table->model()->index(2, 0));
    ASSERT_LT(last.bottom() + 20, table->viewport()->height());
    const QPoint belowRows(last.center().x(), last.bottom() + 20);
    auto tap = [&](QPoint at) {
        mouseOnTable(table, QEvent::MouseButtonPress, at);
        mouseOnTable(table, QEvent::MouseButtonRelease, at);
    };
    struct Way {
        const char* what;
        std::function<void()> act;
        std::optional<size_t> selected;
    };
    const std::vector<Way> ways{
        {"slider touched", [&] { screen->effectCellTouchDown(1); }, 1},
        {"tap beside the rows", [&] { tap(belowRows); }, std::nullopt},
        {"tap on a row's name", [&] { tap(onName(2)); }, 2},
        {"tap on another row's name", [&] { tap(onName(0)); }, 0},
        {"tap beside the rows again", [&] { tap(belowRows); }, std::nullopt},
        {"tap beside with none selected", [&] { tap(belowRows); }, std::nullopt},
    };
    for (const auto& way : ways) {
        way.act();
        EXPECT_EQ(timeline.selectedEffectIndex, way.selected) << way.what;
        EXPECT_EQ(screen->editorView->isVisible(), way.selected.has_value()) << way.what;
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(screen->cellAt(row)->isSelected(), way.selected == size_t(row))
                << way.what << " row " << row;
    }
}

// A layer retimed on the timeline is no unchanged favourite any more, as one retimed in the
// effect editor's time page: each way clears the mark of its own row's layer, saved.
TEST_F(TimelineViewControllerTest, EveryRetimingOfARowClearsItsFavouriteMark) {
    TessaroLayer* edited = pm.currentLayers[0];
    TessaroLayer* other = pm.currentLayers[1];
    struct Way {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Way> ways{
        {"whole bar moved", [&] { screen->effectCellValuesChanged(*screen->cellAt(0), 50, 550); }},
        {"start", [&] { timeline.setStartTime(0, 120); }},
        {"end", [&] { timeline.setEndTime(0, 700); }},
        {"fade in", [&] { timeline.setFadeIn(0, 10); }},
        {"fade out", [&] { timeline.setFadeOut(0, 20); }},
    };
    for (const auto& way : ways) {
        edited->setIsFavorite(true);
        other->setIsFavorite(true);
        pm.saveContext();
        way.act();
        EXPECT_FALSE(edited->isFavorite()) << way.what;
        EXPECT_TRUE(other->isFavorite()) << way.what;
        EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT isFavorite FROM TessaroLayer ORDER BY id"),
                  "0\n1\n0\n")
            << way.what;
    }
}

TEST_F(TimelineViewControllerTest, DraggingThePlayHeadMovesThePlaybackPosition) {
    clock.playMode = PlayMode::PAUSED;
    clock.previousPlayMode = PlayMode::PAUSED;
    screen->updatePlayHead();
    ASSERT_TRUE(screen->playHeadView->isVisible());
    auto* handle = screen->playHeadView->findChild<QWidget*>("playHeadHandle");
    ASSERT_TRUE(handle);
    const QPoint grab = handle->mapTo(screen.get(), handle->rect().center());
    const auto& g = screen->navigation.geometry;
    const double to = g.axisX + g.axisWidth / 2;  // the middle of the axis
    const int64_t s = window.startMillis, d = window.endMillis - window.startMillis;
    const int64_t expected =
        (s + int64_t(std::floor(double(d) * (to - g.axisX) / g.axisWidth))) / 10;

    // The widget under the press takes the moves and the release, as the window system
    // hands them to the pressed widget.
    QWidget* pressed = screen->childAt(grab);
    ASSERT_EQ(pressed, screen->playHeadView);
    auto send = [&](QEvent::Type type, QPoint at) {
        const QPoint local = pressed->mapFrom(screen.get(), at);
        QMouseEvent event(type, local, pressed->mapToGlobal(local), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(pressed, &event);
    };
    send(QEvent::MouseButtonPress, grab);
    send(QEvent::MouseMove, QPoint(int(to) - 40, grab.y()));
    send(QEvent::MouseMove, QPoint(int(to), grab.y()));
    EXPECT_NEAR(clock.timeElapsed, double(expected), 1);
    EXPECT_NEAR(screen->playHeadView->geometry().center().x(), to, 2);
    send(QEvent::MouseButtonRelease, QPoint(int(to), grab.y()));
    EXPECT_NEAR(clock.timeElapsed, double(expected), 1);
    EXPECT_EQ(clock.playMode, PlayMode::PAUSED);
    EXPECT_NEAR(clock.pausedTime, double(expected), 1);

    // A modal alert opening mid-drag takes the release: the drag ends where the head was,
    // and the clock is no longer held.
    send(QEvent::MouseButtonPress, QPoint(int(to), grab.y()));
    send(QEvent::MouseMove, QPoint(int(to) - 40, grab.y()));
    send(QEvent::MouseMove, QPoint(int(to), grab.y()));
    ASSERT_EQ(clock.playMode, PlayMode::MOVING);
    {
        QWidget alert;
        alert.setWindowModality(Qt::ApplicationModal);
        alert.show();
        EXPECT_EQ(clock.playMode, PlayMode::PAUSED);
        EXPECT_NEAR(clock.pausedTime, double(expected), 1);
    }

    // A double tap on the axis of a stopped clock moves the position there too and
    // keeps it: the clock pauses there a moment later.
    clock.playMode = PlayMode::STOPPED;
    clock.applyPlayMode();
    const QPoint tap = screen->timelineAxis->mapFrom(screen.get(), QPoint(int(to), grab.y()));
    QTest::mouseDClick(screen->timelineAxis, Qt::LeftButton, {}, tap);
    EXPECT_NEAR(clock.timeElapsed, double(expected), 1);
    // Bounded only so that a clock that never pauses fails in place of hanging.
    for (int i = 0; i < 500 && clock.playMode != PlayMode::PAUSED; ++i) QTest::qWait(10);
    EXPECT_EQ(clock.playMode, PlayMode::PAUSED);
    EXPECT_NEAR(clock.timeElapsed, double(expected), 1);

    // Beside the head's line, below its handle, a press reaches the row, not the head.
    const QPoint beside(screen->playHeadView->geometry().center().x() + 6,
                        screen->timelineTableView->y() + 20);
    ASSERT_TRUE(screen->playHeadView->geometry().contains(beside));
    EXPECT_NE(screen->childAt(beside), screen->playHeadView);
}

TEST_F(TimelineViewControllerTest, TwoFingersPinchTheTimeAxis) {
    static QPointingDevice* touchScreen =
        QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    auto span = [&] { return window.endMillis - window.startMillis; };
    auto touch = [&] { return QTest::touchEvent(screen.get(), touchScreen); };
    // Two fingers at `left` and `right` on the line `y`, each moving outwards by `step` (inwards
    // when negative) `steps` times; the second lands after the first when `staggered`.
    auto pinch = [&](int left, int right, int y, int step, int steps, bool staggered) {
        if (staggered) {
            touch().press(0, QPoint(left, y));
            touch().stationary(0).press(1, QPoint(right, y));
        } else {
            touch().press(0, QPoint(left, y)).press(1, QPoint(right, y));
        }
        for (int k = 1; k <= steps; ++k)
            touch().move(0, QPoint(left - step * k, y)).move(1, QPoint(right + step * k, y));
        touch()
            .release(0, QPoint(left - step * steps, y))
            .release(1, QPoint(right + step * steps, y));
    };
    const int y = screen->timelineTableView->y() + 60;  // over the rows
    const int ay = screen->timelineAxis->y() + 10;      // over the axis
    const int64_t before = span();
    // One finger on the rows zooms nothing.
    touch().press(0, QPoint(600, y));
    touch().move(0, QPoint(700, y));
    touch().release(0, QPoint(700, y));
    EXPECT_EQ(span(), before);

    // Spreading zooms in, by at most 5 % a step.
    pinch(550, 650, y, 20, 4, false);
    const int64_t zoomedIn = span();
    EXPECT_LT(zoomedIn, before);
    EXPECT_GE(double(zoomedIn), double(before) / std::pow(1.05, 4) - 4);

    // Pinching together on the axis zooms out again.
    pinch(400, 800, ay, -40, 3, false);
    EXPECT_GT(span(), zoomedIn);

    // One finger on the axis scrolls it (as the mouse does): the span stays.
    const int64_t start = window.startMillis, kept = span();
    touch().press(0, QPoint(700, ay));
    for (int k = 1; k <= 3; ++k) touch().move(0, QPoint(700 - 30 * k, ay));
    touch().release(0, QPoint(610, ay));
    EXPECT_GT(window.startMillis, start);
    EXPECT_EQ(span(), kept);

    // The second finger lands after the first.
    pinch(550, 650, y, 20, 3, true);
    EXPECT_LT(span(), kept);
}

}  // namespace
