/*
 * Drags the mouse along the three bands of a shown calendar view and reads the month, day and time
 * of day back from its model. The month goes first, since the February it picks sets how many days
 * the second drag spreads over the width.
 */
#include "Timeline/Views/CalendarView.h"

#include <gtest/gtest.h>

#include <QTest>

#include "CalendarFixture.h"
#include "Timeline/CalendarViewModel.h"
#include "support/QtTestApplication.h"

namespace {

using namespace Plendra;

TEST(CalendarViewTest, DraggingTheBandsShowsAnotherMonthDayAndTime) {
    QtTestApplication::shared();
    CalendarViewModel model;
    CalendarViewTest::prepare(model);
    CalendarView view(model);
    view.resize(1300, 240);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    const int yMonth = int(view.yMonthLine()), yDay = int(view.yDayLine()),
              yHour = int(view.yHourLine());
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, yMonth));
    QTest::mouseMove(&view, QPoint(200, yMonth));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(200, yMonth));
    EXPECT_EQ(model.currentMonth, 2);  // 1300 / 13 = 100 points a month

    // February 2024 has 29 days: 1300 / 30 points a day.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(40, yDay));
    // At 43.3 points a day, 1290 / 43.3 = 29.8, cut down to day 29; rounding up would give a day
    // this month lacks.
    QTest::mouseMove(&view, QPoint(1290, yDay));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(1290, yDay));
    EXPECT_EQ(model.currentDay, 29);

    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(0, yHour));
    QTest::mouseMove(&view, QPoint(650, yHour));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(650, yHour));
    EXPECT_EQ(model.currentTime, 46'800'000);  // half of 26 hours
}

}  // namespace
