/*
 * Drives the time editor of a timeline layer and checks what reaches the editor's rows, the
 * timeline's cell and the stored layer. Rows 0 to 3 hold start, end, fade in and fade out, split
 * into hours, minutes, seconds and hundredths. A test loads times with show(), then changes one
 * field with type(), and the editor adjusts the other rows to fit.
 */
#include <gtest/gtest.h>

#include "HeldQueue.h"
#include "Playback/TimeViewModel.h"
#include "Playback/TimelineEditorTimeViewModel.h"
#include "Playback/TimelineViewModel.h"
#include "Plendra/Playback/ClockEffectsLog.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Store/ProjectManager.h"
#include "Store/StoreEntities.h"

namespace {

using namespace Plendra;

// Times here count hundredths of a second, so an hour is 360,000.
constexpr int64_t hour = 360'000, second = 100;

class TimelineEditorTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed wall clock and a queue that runs no work keep playback from moving during a
        // test.
        clock.wallClock = [] { return 50.0; };
        clock.timerQueue = std::make_shared<TimelineTest::HeldQueue>();
        layer = pm.context().insert<TessaroLayer>();
        // The layer must be listed before reloadTimeline() so that the timeline has a cell for
        // index 0 to select.
        pm.currentLayers.push_back(layer);
        timeline.reloadTimeline();
        timeline.selectedEffectIndex = 0;
    }
    // Puts a layer's times into the editor as the timeline does on selection.
    void show(int64_t start, int64_t end, int64_t fadeIn = 0, int64_t fadeOut = 0) {
        // The fades and the start are stored directly; the end goes last through setRowValues(),
        // which works out the fade limits from the rows already in place.
        editor.timePropertyValues[2] = timeComponents(fadeIn);
        editor.timePropertyValues[3] = timeComponents(fadeOut);
        editor.timePropertyValues[0] = timeComponents(start);
        editor.setRowValues(1, timeComponents(end));
    }
    void type(size_t row, TimeProperty field, int64_t value) {
        editor.selectedCellIndex = row;
        editor.timeProperty = field;
        editor.setSelectedPropertyValue(value);
    }

    StoreTest::TempFolder dir;
    // Each member below is built from ones above it, so the declaration order matters.
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    PlaybackTest::ClockEffectsLog effects;
    TimeViewModel clock{effects, pm};
    TimelineViewModel timeline{effects, pm, clock};
    TimelineEditorTimeViewModel editor{timeline};
    TessaroLayer* layer = nullptr;
};

TEST_F(TimelineEditorTimeTest, StartCarriesTheEndAlongUpToADay) {
    show(10 * hour, 12 * hour);
    type(0, TimeProperty::HOURS, 23);
    EXPECT_EQ(editor.total(0), 23 * hour);
    // The two-hour length would put the end at 25 hours; it is cut to 24, which shortens the
    // layer.
    EXPECT_EQ(editor.total(1), 24 * hour);
    EXPECT_EQ(layer->startTime(), 23 * hour);
    EXPECT_EQ(layer->endTime(), 24 * hour);
    EXPECT_EQ(timeline.timelineCellVMs[0].endTimeEffect, 24 * hour);

    // Past the last second of the day the start stops there.
    type(0, TimeProperty::MINUTES, 60);
    EXPECT_EQ(editor.timePropertyValues[0], (TimeFields{23, 59, 59, 99}));
}

TEST_F(TimelineEditorTimeTest, EndNeverReachesBackToTheStart) {
    show(5 * second, 20 * second);
    type(1, TimeProperty::SECONDS, 5);
    // An end typed equal to the start is moved one hundredth past it, to 501.
    EXPECT_EQ(editor.total(1), 5 * second + 1);
    EXPECT_EQ(layer->endTime(), 5 * second + 1);
}

TEST_F(TimelineEditorTimeTest, FadeLimitsFollowTheLength) {
    struct Case {
        int64_t length;
        // The length's highest nonzero field sets the limit and the fields below it open fully, so
        // 90 seconds gives 1:59.99. The limit can therefore exceed the length.
        TimeFields max;
    } cases[] = {
        {150, {0, 0, 1, 99}},
        {2 * hour, {2, 59, 59, 99}},
        {90 * second, {0, 1, 59, 99}},
    };
    for (const auto& c : cases) {
        show(0, c.length);
        EXPECT_EQ(editor.maxSliderValue[2], c.max) << c.length;
        EXPECT_EQ(editor.maxSliderValue[3], c.max) << c.length;
    }
}

TEST_F(TimelineEditorTimeTest, ShorteningTheLayerShortensItsFades) {
    show(0, 10 * second, 5 * second, 2 * second);
    type(1, TimeProperty::SECONDS, 3);
    EXPECT_EQ(editor.total(2), 3 * second);
    // Each fade is held to the new length by itself: 3 s and 2 s both stand, though together they
    // exceed the 3 s layer.
    EXPECT_EQ(editor.total(3), 2 * second);
    EXPECT_EQ(timeline.timelineCellVMs[0].fadeIn, 3 * second);
    EXPECT_EQ(timeline.timelineCellVMs[0].fadeOut, 2 * second);
}

TEST_F(TimelineEditorTimeTest, NoSelectedFieldChangesNothingAndPhoneMovesTheMiniView) {
    show(0, 10 * second);
    editor.selectedCellIndex.reset();
    editor.setSelectedPropertyValue(7);
    EXPECT_EQ(editor.total(0), 0);
    EXPECT_EQ(editor.selectedPropertyValue(), 0);

    editor.phone = true;
    editor.viewHeight = 100;
    struct : TimelineEditorTimeViewModel::MiniView {
        double moved = 0;
        void moveMiniView(double h) override { moved = h; }
    } canvas;
    const auto link = editor.attach(canvas);
    const double& moved = canvas.moved;
    editor.showCollectionView = true;
    editor.resetTimeScale();
    // Showing the collection view adds the view height of 100 to the 70 the mini view moves
    // without it.
    EXPECT_EQ(moved, 170);
    editor.showCollectionView = false;
    editor.resetTimeScale();
    EXPECT_EQ(moved, 70);
}

}  // namespace
