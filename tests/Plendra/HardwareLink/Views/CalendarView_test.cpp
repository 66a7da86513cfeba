/*
 * Checks how the calendar view turns mouse input into choices, how it stays in step with the
 * model, and which ticks it names. The tap and drag tests send real mouse events to a shown view
 * and read the calls its delegate noted. The screen test joins model and controller instead, and
 * calls the delegate directly to follow a choice into the model and back to the view. The label
 * test needs no widget and tries the static tick choice on several spacings.
 */
#include "HardwareLink/Views/CalendarView.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "../CalendarPlayWrite.h"
#include "CalendarFixture.h"
#include "HardwareLink/CalendarViewModel.h"
#include "HardwareLink/Views/CalendarViewController.h"
#include "HardwareLinkViewsApp.h"

namespace {

using namespace Plendra;

// Notes each choice as text in the order it arrives, so a test compares both the calls and their
// number; a time reported during a drag gets the suffix " moving".
struct Choices : CalendarViewDelegate {
    std::vector<std::string> made;
    void didSelectMonth(int64_t m) override { made.push_back("month " + std::to_string(m)); }
    void didSelectDay(int64_t d) override { made.push_back("day " + std::to_string(d)); }
    void didSelectTime(int64_t t, bool moving) override {
        made.push_back("time " + std::to_string(t) + (moving ? " moving" : ""));
    }
};

class CalendarViewTaps : public ::testing::Test {
protected:
    void SetUp() override {
        // A point a minute: 26 hours over 1560 points.
        view.resize(1560, 240);
        // 6:00 and 12:00 are trigger times of 1 March 2024.
        view.setDate(2024, 3, 1, 0);
        // Set by hand, as no model feeds this view: taps on the hour band snap to these times, and
        // the time thumb is marked when it stands on one.
        view.timeTriggers = {21'600'000, 43'200'000};
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // Returns only what this one click chose, since earlier choices are cleared first. The
    // position is cut to whole points.
    std::vector<std::string> tap(double x, double y) {
        choices.made.clear();
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(int(x), int(y)));
        return choices.made;
    }
    double minuteX(double minutes) const { return view.xForTime(int64_t(minutes * 60'000)); }

    Choices choices;
    // Members are built in the order they are declared, so the application exists before the
    // widget below, which Qt requires. choices also comes before the view and so outlives it.
    bool application = (HardwareLinkViewsTest::application(), true);
    CalendarView view{&choices};
};

// A tap belongs to the last tick at or before it, not to the nearest: 3.6 intervals is closer to
// April, yet counts as March, which is already shown and so gives no choice.
TEST_F(CalendarViewTaps, TapsChooseOnTheirBand) {
    using List = std::vector<std::string>;
    const double ym = view.yMonthLine(), yd = view.yDayLine(), yh = view.yHourLine();
    const double month = view.spaceIntervalMonth();
    EXPECT_EQ(tap(2.2 * month, ym), List{"month 2"});
    EXPECT_EQ(tap(0.5 * month, ym), List{});       // left of January
    EXPECT_EQ(tap(3.6 * month, ym), List{});       // the shown month
    EXPECT_EQ(tap(2.2 * month, ym + 40), List{});  // between the bands
    EXPECT_EQ(tap(view.xForDay(9) + 2, yd), List{"day 9"});
    // 10 minutes from 6:00 is 6:00; 20 minutes away is the tapped minute.
    EXPECT_EQ(tap(minuteX(6 * 60 + 10), yh), List{"time 21600000"});
    // 11:40 is 700 minutes, and 700 x 60'000 = 42'000'000.
    EXPECT_EQ(tap(minuteX(12 * 60 - 20), yh), List{"time 42000000"});
    EXPECT_EQ(tap(minuteX(25 * 60), yh), List{});  // past 24:00
    // Just left of the 0:00 tick, which stands one interval in from the edge.
    EXPECT_EQ(tap(view.spaceIntervalHour() - 2, yh), List{});
}

TEST_F(CalendarViewTaps, OnlyThumbsDragAndDragsNeverSnap) {
    const double yh = view.yHourLine();
    choices.made.clear();
    // SetUp left the time at 0, so the press lands on the time thumb. The drag ends at 6:05, 365 x
    // 60'000 = 21'900'000, where a tap would have snapped to 6:00. The single entry also shows
    // that press and release add no choice of their own.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(int(view.xForTime(0)), int(yh)));
    QTest::mouseMove(&view, QPoint(int(minuteX(6 * 60 + 5)), int(yh)));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(int(minuteX(6 * 60 + 5)), int(yh)));
    EXPECT_EQ(choices.made, std::vector<std::string>{"time 21900000 moving"});

    choices.made.clear();  // a drag that starts beside the thumb chooses nothing
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(600, int(view.yMonthLine())));
    QTest::mouseMove(&view, QPoint(700, int(view.yMonthLine())));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(700, int(view.yMonthLine())));
    EXPECT_TRUE(choices.made.empty());

    view.setDate(2024, 2, 1, 43'200'000);
    EXPECT_EQ(view.lastDayOfCurrentMonth, 29);
    // The band has one interval more than the month has days: 29 + 1 = 30 in a leap year's
    // February.
    EXPECT_DOUBLE_EQ(view.spaceIntervalDay(), 1560.0 / 30);
    EXPECT_TRUE(view.timeThumbMarked());
    // One minute past the 12:00 trigger is enough to lose the mark; only the exact time counts.
    view.setDate(2024, 2, 1, 43'260'000);
    EXPECT_FALSE(view.timeThumbMarked());
}

TEST(CalendarScreenTest, TheModelFillsTheViewAndTheViewDrivesTheModel) {
    HardwareLinkViewsTest::application();
    CalendarRig::NotedCalendar noted;
    CalendarViewModel& model = noted.calendar;
    noted.playWrite.cells(1, 1);
    CalendarViewTest::prepare(model);
    // Only the time is set. A rule that names no day still marks the 30th of April below.
    auto rule = [](int64_t t) {
        CalendarTriggerRule r;
        r.triggerTime = t;
        return r;
    };
    model.triggerSource = [&] {
        return std::vector<CalendarViewModel::SceneTriggers>{
            {{0, 0}, {rule(64'800'000), rule(21'600'000), rule(43'200'000)}}};
    };
    auto screen = std::make_unique<CalendarViewController>(model);
    screen->resize(1300, 240);
    model.setMonth(4);
    CalendarView& view = *screen->calendarView;
    // The source gives 18:00, 6:00 and 12:00; the view must receive them in ascending order.
    EXPECT_EQ(view.timeTriggers, (std::vector<int64_t>{21'600'000, 43'200'000, 64'800'000}));
    EXPECT_EQ(view.currentMonthNumber, 4);
    EXPECT_EQ(view.lastDayOfCurrentMonth, 30);
    // There are 31 entries even in a 30-day month, with day d at index d - 1.
    ASSERT_EQ(view.dayTriggers.size(), 31u);
    EXPECT_TRUE(view.dayTriggers[29]);
    EXPECT_FALSE(view.dayTriggers[30]);  // April has no 31st

    view.delegate->didSelectDay(12);
    EXPECT_EQ(view.currentDayNumber, 12);
    // 12:00 is a trigger time and the choice is not part of a drag, so the scene at {0, 0} starts,
    // exactly once.
    view.delegate->didSelectTime(43'200'000, false);
    EXPECT_EQ(view.currentMillisecondOfDay, 43'200'000);
    EXPECT_EQ(noted.playWrite.started, (std::vector<CalendarViewModel::SceneAddress>{{0, 0}}));

    // A newer screen is the one told while it lives; once it goes, this one is told again.
    {
        CalendarViewController newer(model);
        model.setDay(20);
        EXPECT_EQ(newer.calendarView->currentDayNumber, 20);
        EXPECT_EQ(view.currentDayNumber, 12);
    }
    model.setDay(21);
    EXPECT_EQ(view.currentDayNumber, 21);

    // Gone: the model still works and tells nobody.
    screen.reset();
    // The screen that supplied view is destroyed, so only the model may be read from here on.
    model.setMonth(5);
    model.setTime(60'000, false);
    EXPECT_EQ(model.currentMonth, 5);
}

}  // namespace

// A narrow calendar names fewer ticks: named texts never come closer than their width, the
// current tick is always named, and a wide one names every tick.
TEST(CalendarViewLabels, NamedTicksKeepTheirTextsApart) {
    struct Case {
        int count, current;
        double spacing;
        int widest;
    };
    // At 15 points apart, texts 28 wide fit on every second tick at best (2 x 15 = 30). The
    // current tick is tried at the start, in the middle and at the end of the row.
    for (const Case c : {Case{26, 1, 15.0, 28}, Case{26, 14, 15.0, 28}, Case{31, 28, 12.6, 16},
                         Case{12, 12, 32.7, 30}, Case{31, 5, 60.0, 16}}) {
        SCOPED_TRACE(std::to_string(c.count) + " ticks " + std::to_string(c.spacing) + " apart");
        const auto named = CalendarView::namedTicks(c.count, c.current, c.spacing, c.widest);
        ASSERT_EQ(named.size(), size_t(c.count));
        EXPECT_TRUE(named[size_t(c.current - 1)]);
        // Far enough left that the first named tick always passes the distance check.
        int last = -1000, shown = 0;
        for (int i = 1; i <= c.count; ++i) {
            if (!named[size_t(i - 1)]) continue;
            ++shown;
            EXPECT_GE((i - last) * c.spacing, c.widest) << "ticks " << last << " and " << i;
            last = i;
        }
        // Every tick must be named only with 4 points to spare: 60 is above 16 + 4, while 32.7 is
        // below 30 + 4 and just has to name three or more.
        if (c.spacing >= c.widest + 4) {
            EXPECT_EQ(shown, c.count);
        } else {
            EXPECT_GE(shown, 3);
        }
    }
}
