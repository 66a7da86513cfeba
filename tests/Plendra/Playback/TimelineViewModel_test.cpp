#include "Playback/TimelineViewModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ClockEffectsLog.h"
#include "Playback/TimeViewModel.h"
#include "Playback/TimelineEditorTimeViewModel.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Plendra/Timeline/HeldQueue.h"
#include "Store/ProjectManager.h"
#include "Store/StoreEntities.h"

namespace {

using namespace Plendra;

using TimelineTest::HeldQueue;

class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.wallClock = [] { return 50.0; };
        clock.timerQueue = std::make_shared<HeldQueue>();
        for (int i = 0; i < 3; ++i) {
            auto* layer = pm.context().insert<TessaroLayer>();
            layer->setEndTime(2000);
            if (i > 0) layer->setName("layer " + std::to_string(i));
            pm.currentLayers.push_back(layer);
        }
        timeline.reloadTimeline();
    }

    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    PlaybackTest::ClockEffectsLog effects;
    TimeViewModel clock{effects, pm};
    TimelineViewModel timeline{effects, pm, clock};
};

TEST_F(TimelineTest, RowsCopyTheirLayers) {
    ASSERT_EQ(timeline.timelineCellVMs.size(), 3u);
    EXPECT_EQ(timeline.timelineCellVMs[0].name, "");
    EXPECT_EQ(timeline.timelineCellVMs[2].name, "layer 2");
    EXPECT_EQ(timeline.latestCellEndTime(), 2000);
    StoreTest::TempStore emptyStore;
    TimelineViewModel empty{effects, emptyStore.manager, clock};
    EXPECT_EQ(empty.latestCellEndTime(), 0);

    // A touched row's layer becomes the current one; a row past them changes nothing.
    timeline.makeLayerCurrent(2);
    EXPECT_EQ(pm.currentLayer, pm.currentLayers[2]);
    timeline.makeLayerCurrent(3);
    EXPECT_EQ(pm.currentLayer, pm.currentLayers[2]);
}

// The layer list reorders, adds and removes the scene's layers while the timeline shows its rows:
// a row then stands for another layer, and a gesture on it must change none but show the list
// as it is now.
TEST_F(TimelineTest, RowsOutOfStepWithTheLayersChangeNoLayerAndFollowThem) {
    struct Rows : TimelineViewModel::RowsView {
        int reinits = 0;
        void reloadTimelineTableView() override {}
        void updateCellSelectedValues() override {}
        void disabledSliders() override {}
        void reinitView() override { ++reinits; }
    } rows;
    auto link = timeline.attach(rows);
    auto& layers = pm.currentLayers;
    EXPECT_TRUE(timeline.rowsCurrent());
    std::swap(layers[0], layers[2]);  // the list moved a layer
    EXPECT_FALSE(timeline.rowsCurrent());
    const auto ends = [&] {
        std::vector<int64_t> out;
        for (auto* l : layers) out.push_back(l->endTime());
        return out;
    };
    const auto before = ends();
    timeline.setEndTime(0, 100);
    EXPECT_EQ(ends(), before);
    EXPECT_EQ(timeline.timelineCellVMs[0].name, "layer 2");
    EXPECT_EQ(rows.reinits, 1);
    EXPECT_TRUE(timeline.rowsCurrent());
    // In step again, the row's own layer changes.
    timeline.setEndTime(0, 100);
    EXPECT_EQ(layers[0]->endTime(), 100);
    layers.pop_back();  // the list removed a layer
    timeline.selectEffect(0);
    EXPECT_FALSE(timeline.selectedEffectIndex);
    EXPECT_EQ(timeline.timelineCellVMs.size(), 2u);
    // A row moved on the timeline keeps the rows in step.
    timeline.moveEffect(0, 1);
    EXPECT_TRUE(timeline.rowsCurrent());
    EXPECT_EQ(timeline.timelineCellVMs[1].name, "layer 2");
}

TEST_F(TimelineTest, ANewStartRetimesOnlyTheRowsLayer) {
    pm.currentLayer = pm.currentLayers[1];  // another layer is current
    timeline.setStartTime(0, 500);
    EXPECT_EQ(pm.currentLayers[0]->startTime(), 500);
    EXPECT_FLOAT_EQ(pm.currentLayers[0]->duration(), 15000);
    EXPECT_EQ(pm.currentLayers[1]->startTime(), 0);
    EXPECT_EQ(clock.playMode, PlayMode::MOVING);
    // The row's running effect takes the times where the clock is, then its new length.
    EXPECT_EQ(effects.calls,
              (std::vector<std::string>{
                  "retime", "scene position", "refresh", "advance",
                  "parameter " + std::to_string(pm.currentLayers[0]->speedPercent())}));
    EXPECT_EQ(effects.retimedLayer, pm.currentLayers[0]);

    timeline.setEndTime(2, 3000);
    EXPECT_EQ(pm.currentLayers[2]->endTime(), 3000);
    EXPECT_EQ(clock.timePart3, "/ 00:00:30.00");
    timeline.setEndTime(7, 1);  // past the rows: nothing
}

// A store's start may lie anywhere in 64 bits: the length to a new end is taken whole.
// The bar is dragged beside an open effect editor, whose edits of the same layer (its name, its
// end on the time page) it may still cancel: the drag stores the bar as drawn, and nothing else.
TEST_F(TimelineTest, ARetimeBesideAnOpenEditorStoresTheBarAlone) {
    ASSERT_TRUE(pm.saveContext());
    auto* layer = pm.currentLayers[0];
    layer->setName(std::string("edited"));
    layer->setEndTime(3000);
    timeline.setFadeIn(0, 300);
    timeline.setStartTime(0, 100);
    const std::string row =
        "SELECT name IS NULL, startTime, endTime, duration, fadeIn FROM "
        "TessaroLayer WHERE id = " +
        std::to_string(layer->objectID());
    EXPECT_EQ(StoreTest::sql(pm.storePath(), row), "1|100|3000|29000.0|300\n");
    pm.context().rollback();  // the editor's Cancel
    EXPECT_EQ(layer->name(), std::nullopt);
    EXPECT_EQ(layer->startTime(), 100);
    EXPECT_EQ(layer->endTime(), 3000);
    EXPECT_EQ(layer->fadeIn(), 300);
    EXPECT_EQ(StoreTest::sql(pm.storePath(), row), "1|100|3000|29000.0|300\n");
}

TEST_F(TimelineTest, ANewEndAfterAStartAtTheEndOf64Bits) {
    pm.currentLayers[0]->setStartTime(INT64_MIN + 1);
    timeline.setEndTime(0, 2000);
    EXPECT_EQ(pm.currentLayers[0]->endTime(), 2000);
    EXPECT_FLOAT_EQ(pm.currentLayers[0]->duration(), float(2000.0 - double(INT64_MIN + 1)) * 10);
}

// A layer retimed in the time editor while the scene plays: the clock holds its place meanwhile,
// as under a dragged head, and plays on from there once the editor closes, not from where it
// was last paused or moved to.
TEST_F(TimelineTest, ARetimeWhilePlayingHoldsTheClocksPlace) {
    double now = 50;
    clock.wallClock = [&now] { return now; };
    clock.moveToTime(300);
    clock.playMode = PlayMode::PLAYING;
    clock.applyPlayMode();
    now += 4;
    clock.updateTime();
    ASSERT_NEAR(clock.timeElapsed, 700, 1e-6);
    timeline.setEndTime(0, 1500);
    EXPECT_FALSE(clock.isTimerRunning());
    now += 2;  // the editor stays open
    clock.playMode = clock.previousPlayMode;
    clock.applyPlayMode();
    EXPECT_EQ(clock.playMode, PlayMode::PLAYING);
    now += 1;
    clock.updateTime();
    EXPECT_NEAR(clock.timeElapsed, 800, 1e-6);
}

TEST_F(TimelineTest, FadesAndTheCursor) {
    timeline.setFadeOut(1, -30);
    timeline.setFadeIn(1, -30);
    EXPECT_EQ(pm.currentLayers[1]->fadeOut(), 0);
    EXPECT_EQ(pm.currentLayers[1]->fadeIn(), -30);

    timeline.moveCursor(12345, true);
    EXPECT_EQ(clock.timeElapsed, 1234);
    EXPECT_EQ(clock.pausedTime, 1234);
    EXPECT_FALSE(clock.isTimerRunning());
    EXPECT_EQ(timeline.currentCursorTime(), 1234);
}

TEST_F(TimelineTest, AMovedRowStaysSelectedAndTheClockRewinds) {
    struct Rows : TimelineViewModel::RowsView {
        int reloads = 0;
        void reloadTimelineTableView() override { ++reloads; }
        void updateCellSelectedValues() override {}
        void disabledSliders() override {}
        void reinitView() override {}
    } rows;
    auto link = timeline.attach(rows);
    clock.moveToTime(700);
    timeline.moveEffect(2, 0);
    EXPECT_EQ(timeline.selectedEffectIndex, 0u);
    EXPECT_EQ(timeline.timelineCellVMs[0].name, "layer 2");
    EXPECT_EQ(clock.timeElapsed, 0);
    EXPECT_EQ(rows.reloads, 1);
}

TEST_F(TimelineTest, TheEditorFollowsTheSelectedRowOnly) {
    TimelineEditorTimeViewModel editor{timeline};
    pm.currentLayers[1]->setFadeIn(300);
    pm.currentLayers[0]->setFadeIn(700);
    timeline.reloadTimeline();
    timeline.selectEffect(0);
    timeline.selectEffect(1);
    EXPECT_TRUE(editor.showCollectionView);
    EXPECT_EQ(editor.timePropertyValues[TimelineEditorTimeViewModel::End],
              (TimeFields{0, 0, 20, 0}));
    EXPECT_EQ(editor.timePropertyValues[TimelineEditorTimeViewModel::FadeIn],
              (TimeFields{0, 0, 3, 0}));
    // Filling the editor for row 1 wrote no fade into row 0's layer.
    EXPECT_EQ(pm.currentLayers[0]->fadeIn(), 700);

    timeline.setStartTime(1, 500);
    EXPECT_EQ(editor.timePropertyValues[TimelineEditorTimeViewModel::Start],
              (TimeFields{0, 0, 5, 0}));
    // Another row's retiming leaves the editor on row 1.
    timeline.setEndTime(2, 100);
    EXPECT_EQ(editor.timePropertyValues[TimelineEditorTimeViewModel::End],
              (TimeFields{0, 0, 20, 0}));

    timeline.moveEffect(2, 0);
    EXPECT_EQ(editor.timePropertyValues[TimelineEditorTimeViewModel::End],
              (TimeFields{0, 0, 1, 0}));
    timeline.reloadTimeline();
    EXPECT_FALSE(editor.showCollectionView);
}

// A screen's editor is the timeline's while it lives: a newer one gone hands back to the one
// before it, one that goes before a newer one leaves the newer in place, and the rows' changes
// reach no gone editor.
TEST_F(TimelineTest, TheNewestLivingEditorIsTheTimelines) {
    EXPECT_EQ(timeline.timelineEditorTimeViewModel(), nullptr);
    auto first = std::make_unique<TimelineEditorTimeViewModel>(timeline);
    EXPECT_EQ(timeline.timelineEditorTimeViewModel(), first.get());
    {
        TimelineEditorTimeViewModel preview{timeline};
        EXPECT_EQ(timeline.timelineEditorTimeViewModel(), &preview);
    }
    EXPECT_EQ(timeline.timelineEditorTimeViewModel(), first.get());
    {
        TimelineEditorTimeViewModel second{timeline};
        EXPECT_EQ(timeline.timelineEditorTimeViewModel(), &second);
        first.reset();
        EXPECT_EQ(timeline.timelineEditorTimeViewModel(), &second);
        timeline.selectEffect(1);
        EXPECT_TRUE(second.showCollectionView);
    }
    EXPECT_EQ(timeline.timelineEditorTimeViewModel(), nullptr);
    timeline.selectEffect(0);
    timeline.setStartTime(0, 200);
    EXPECT_EQ(pm.currentLayers[0]->startTime(), 200);
}

}  // namespace
