#include "RoadWrite.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>

#include "../OwnProcess.h"
#include "CanvasApp.h"
#include "ViewsApp.h"

namespace {

// The tour's Write All through the assembled window at the phone size. Here no device is
// open, so the program answers the tap with its alert before the tour first looks, as a
// short write's end message does on a loaded machine: the tour reads that answer and does
// not take its Ok for a confirmation and click it away.
OWN_PROCESS_TEST(RoadWrite, AnAnswerShownBeforeTheTourLooksIsTheEndItReads) {
    ShellTest::CanvasApp s(ShellViewsTest::application(), true, {390, 844});
    s.menu(3);  // Play & Write
    PlendraRoad::RoadUi ui(s.app->window(), {});
    QWidget* writeAll = ui.find("writeAllButton");
    ASSERT_NE(writeAll, nullptr);

    const PlendraRoad::RoadWrite::Seen seen = PlendraRoad::RoadWrite::watch(ui, writeAll, 2000);
    EXPECT_TRUE(seen.progress);
    EXPECT_TRUE(seen.ended);
    EXPECT_TRUE(seen.said.contains(QStringLiteral("No Device Connected")))
        << seen.said.toStdString();
    EXPECT_EQ(seen.said, PlendraRoad::RoadWrite::shownMessage()) << "the message stays open";
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(w)) w->close();
}

}  // namespace
