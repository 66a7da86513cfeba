#include "Shell/Views/QtShell.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "../OwnProcess.h"
#include "CanvasApp.h"
#include "ScreenCheck.h"
#include "TextContrast.h"
#include "ViewsApp.h"

using PlendraRoad::ScreenCheck;
using PlendraRoad::TextContrast;

namespace {

// What a desktop's dark theme hands the app: dark grounds, light texts.
QPalette darkDesktop() {
    QPalette p;
    const QColor ground(49, 54, 59), field(35, 38, 41), text(239, 240, 241);
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::ToolTipBase})
        p.setColor(role, ground);
    for (auto role : {QPalette::Base, QPalette::AlternateBase}) p.setColor(role, field);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                      QPalette::ToolTipText, QPalette::BrightText})
        p.setColor(role, text);
    p.setColor(QPalette::PlaceholderText, QColor(161, 169, 177));
    return p;
}

std::vector<std::string> contrastFindings(QWidget* window, bool phone) {
    std::vector<std::string> out;
    for (const std::string& f : ScreenCheck(window, phone).findings(window->grab().toImage()))
        if (f.rfind("contrast:", 0) == 0) out.push_back(f);
    return out;
}

class DarkDesktopAt : public ::testing::TestWithParam<ShellTest::WindowSize> {};

// The app's screens are drawn white with dark texts, whatever the desktop's theme: a dark
// desktop palette gave every text the app leaves to the palette a light colour on the app's
// own white, on the patch screen's addresses among others.
OWN_PROCESS_TEST_P(DarkDesktopAt, TheScreensTextsStayReadable) {
    QApplication& application = ShellViewsTest::application();
    QApplication::setPalette(darkDesktop());
    ShellTest::CanvasApp job(application, param.phone, param.size);
    ASSERT_TRUE(job.canvas);

    const QPalette used = QApplication::palette();
    EXPECT_GE(TextContrast::ratio(used.color(QPalette::WindowText), Qt::white), 7.0);
    EXPECT_GE(TextContrast::ratio(used.color(QPalette::Text), used.color(QPalette::Base)), 7.0);
    EXPECT_GE(TextContrast::ratio(used.color(QPalette::ButtonText), used.color(QPalette::Button)),
              7.0);

    QWidget* window = job.app->window();
    const auto readable = [&](const char* screen) {
        EXPECT_EQ(contrastFindings(window, param.phone), std::vector<std::string>{}) << screen;
    };
    readable("canvas");
    job.menu(2);
    readable("scenes");
    job.menu(3);
    readable("play and write");
    job.menu(1);
    job.canvas->canvas->touch.selectionChanged(true);
    job.click(job.canvas->patchButton);
    readable("patch");
    job.presenter().unwind();
    job.menu(0);
    readable("project list");
}

INSTANTIATE_TEST_SUITE_P(Sizes, DarkDesktopAt, ::testing::ValuesIn(ShellTest::kWindowSizes),
                         ShellTest::windowSizeName);

}  // namespace
