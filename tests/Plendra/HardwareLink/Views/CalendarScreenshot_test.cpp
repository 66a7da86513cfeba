/*
 * Draws the calendar screen inside Xvfb and checks single pixels of the saved picture. The parent
 * test starts DrawnInsideXvfb through XvfbRun and hands it a temporary folder in
 * PLENDRA_CALENDAR_SHOTS, where the child saves calendar.png. A Python script then prints the
 * picture's size and five red values, which the parent compares with the expected shades.
 */
#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "../CalendarPlayWrite.h"
#include "CalendarFixture.h"
#include "HardwareLink/CalendarViewModel.h"
#include "HardwareLink/Views/CalendarViewController.h"
#include "HardwareLinkViewsApp.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "support/QtWaitAssert.h"
#include "support/XvfbRun.h"

namespace {

using namespace Plendra;

TEST(CalendarShots, DrawnInsideXvfb) {
    if (!std::getenv("PLENDRA_CALENDAR_SHOTS")) GTEST_SKIP() << "run by CalendarShots.UnderXvfb";
    HardwareLinkViewsTest::application();
    CalendarRig::OwnCalendar own;
    CalendarViewModel& model = own.calendar;
    CalendarViewTest::prepare(model);
    // One trigger on 5 March: a dot on the month band at March.
    model.triggerSource = [] {
        // Month and day count from zero here: 2 is March and 4 is the 5th.
        CalendarTriggerRule march;
        march.dayType = 1;
        march.dayParam1 = 2;
        march.dayParam2 = 4;
        return std::vector<CalendarViewModel::SceneTriggers>{{{0, 0}, {march}}};
    };
    // prepare refreshed the model from a source without triggers, so the one set since is read in
    // before the view is built.
    model.loadCalendarTriggers();
    CalendarViewController view(model);
    view.resize(1300, 240);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const std::string file = std::getenv("PLENDRA_CALENDAR_SHOTS") + std::string("/calendar.png");
    ASSERT_TRUE(grabWhenShown(view).save(QString::fromStdString(file)));
}

TEST(CalendarShots, UnderXvfb) {
    if (!XvfbRun::available()) GTEST_SKIP() << "no Xvfb";
    StoreTest::TempFolder dir;
    const std::string path = dir.path.string();
    ASSERT_TRUE(
        XvfbRun::runInside("CalendarShots.DrawnInsideXvfb", "PLENDRA_CALENDAR_SHOTS", path));
    // python3-pil reads back the month band (its middle at 0.3 x 240 + 2.5, ticks
    // every 1300 / 13): January's thumb white inside with its dark ring 13 points
    // out, the grey band between thumbs and March's dark trigger dot.
    const std::string script = path + "/check.py";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before python3 opens it.
    std::ofstream(script) << "from PIL import Image\n"
                             "im = Image.open('"
                          << path
                          << "/calendar.png').convert('RGB')\n"
                             "print(im.size[0], im.size[1], im.getpixel((100, 74))[0], "
                             "im.getpixel((113, 74))[0], im.getpixel((650, 74))[0], "
                             "im.getpixel((300, 74))[0], im.getpixel((500, 74))[0])\n";
    FILE* out = ::popen(("/usr/bin/python3 '" + script + "'").c_str(), "r");
    ASSERT_NE(out, nullptr);
    int w = 0, h = 0, inside = 0, ring = 0, band = 0, dot = 0, noDot = 0;
    // Seven conversions mean that every number arrived; a script that fails before its print
    // leaves fewer and ends the test here.
    ASSERT_EQ(std::fscanf(out, "%d %d %d %d %d %d %d", &w, &h, &inside, &ring, &band, &dot, &noDot),
              7);
    ::pclose(out);
    // The sampled positions rely on one pixel per point: March's tick is at 3 x 100 = 300, May's
    // at 500.
    EXPECT_EQ(w, 1300);
    EXPECT_EQ(h, 240);
    EXPECT_GT(inside, 240);
    EXPECT_NEAR(ring, 51, 20);
    EXPECT_NEAR(band, 175, 10);
    EXPECT_NEAR(dot, 51, 15);
    EXPECT_NEAR(noDot, 175, 10);  // May holds no trigger
}

}  // namespace
