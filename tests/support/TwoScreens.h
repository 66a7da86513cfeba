#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/ScopedTempFolder.h"

namespace TwoScreens {

// Set in the environment of the inner run, whose tests skip without it.
constexpr const char* kInner = "QOR_TWO_SCREENS";

// Runs the tests `filter` of this same program again on the offscreen platform with two
// screens side by side, 1600 x 1000 points each: "plain" at one pixel per point, then "sharp"
// at two. True when they passed; what they wrote goes to `log`.
inline bool runInner(const std::string& filter, std::string& log) {
    ScopedTempFolder dir("qor-two-screens");
    if (dir.path().empty()) return false;
    std::ofstream(dir.file("screens.json"))
        << R"({"screens": [{"name": "plain", "x": 0, "y": 0, "width": 1600, "height": 1000,)"
        << R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},)"
        << R"({"name": "sharp", "x": 1600, "y": 0, "width": 1600, "height": 1000,)"
        << R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2}]})";
    const std::string platform = "offscreen:configfile=" + dir.file("screens.json");
    const std::string out = dir.file("log");
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::setenv(kInner, "1", 1);
        ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
        ::unsetenv("QT_SCALE_FACTOR");
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        ::execl("/proc/self/exe", "test", ("--gtest_filter=" + filter).c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    const bool ended = ::waitpid(child, &status, 0) == child;
    std::ifstream in(out);
    log.assign(std::istreambuf_iterator<char>(in), {});
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Puts the shown top-level `window` on screen `index` of the inner run (0 plain, 1 sharp) and
// waits (up to 10 s, for a slow host) until the move has reached it and each of its widgets,
// then delivers what the change posted. False when there is no such screen or it never did.
inline bool moveTo(QWidget& window, int index) {
    const auto screens = QGuiApplication::screens();
    if (index < 0 || index >= screens.size() || !window.windowHandle()) return false;
    QScreen* screen = screens[index];
    window.windowHandle()->setScreen(screen);
    window.move(screen->geometry().topLeft() + QPoint(20, 20));
    const qreal ratio = screen->devicePixelRatio();
    const bool arrived = QTest::qWaitFor(
        [&] {
            if (window.windowHandle()->screen() != screen || window.devicePixelRatioF() != ratio ||
                !screen->geometry().contains(window.geometry().topLeft()))
                return false;
            for (const QWidget* child : window.findChildren<QWidget*>())
                if (child->devicePixelRatioF() != ratio) return false;
            return true;
        },
        10000);
    QCoreApplication::sendPostedEvents();
    return arrived;
}

}  // namespace TwoScreens

// The first line of an inner test: outside the two-screen run it is skipped.
#define QOR_ONLY_ON_TWO_SCREENS() \
    if (!std::getenv(TwoScreens::kInner)) GTEST_SKIP() << "runs inside the two-screen test"

// The outer test of `suite`Inner.`name`: runs it in the two-screen run and shows what it wrote
// when it fails; skipped inside that run.
#define QOR_TWO_SCREENS_TEST(suite, name)                                     \
    TEST(suite, name) {                                                       \
        if (std::getenv(TwoScreens::kInner)) GTEST_SKIP();                    \
        std::string log;                                                      \
        EXPECT_TRUE(TwoScreens::runInner(#suite "Inner." #name, log)) << log; \
    }
