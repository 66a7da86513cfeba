#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <fstream>
#include <string>

#include "CanvasScreenModels.h"
#include "CanvasViewsApp.h"
#include "support/ScopedTempFolder.h"

namespace Plendra {
namespace {

// The outer test runs this program again on the offscreen platform with two screens, a plain
// one and one of twice its pixels per point; the inner run checks and reports by its status.
constexpr const char* kInner = "PLENDRA_CANVAS_TWO_SCREENS";

bool runInner(const std::string& filter, std::string& log) {
    ScopedTempFolder dir("plendra-screens");
    if (dir.path().empty()) return false;
    std::ofstream(dir.file("screens.json"))
        << R"({"screens": [{"name": "plain", "x": 0, "y": 0, "width": 1600, "height": 1000,)"
        << R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},)"
        << R"({"name": "sharp", "x": 1600, "y": 0, "width": 1600, "height": 1000,)"
        << R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2}]})";
    const std::string command =
        "timeout 120 env " + std::string(kInner) +
        "=1 QT_QPA_PLATFORM=offscreen:configfile=" + dir.file("screens.json") + " /proc/" +
        std::to_string(getpid()) + "/exe --gtest_filter=" + filter + " > " + dir.file("log") +
        " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(dir.file("log"));
    log.assign(std::istreambuf_iterator<char>(in), {});
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The canvas screen moved from the plain screen to the sharp one and back: the canvas is drawn
// at the pixels of the screen it stands on, at the same size in points, with no resize between.
TEST(CanvasTwoScreensInner, CanvasDrawsAtTheRatioOfItsScreen) {
    if (!std::getenv(kInner)) GTEST_SKIP() << "runs inside the two-screen test";
    canvasViewsApplication();
    const auto screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    CanvasScreenModels s;
    auto& screen = s.open();
    screen.resize(800, 600);
    auto view = TessaroTouchMoveView::make(TessaroTouchMoveShape::Circle, {300, 200, 40, 40});
    view->fixtureFillColor = {1, 0, 0, 1};
    s.model.fixturesDictionary.push_back({view, nullptr});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    for (QScreen* on : {screens[1], screens[0]}) {
        const qreal ratio = on->devicePixelRatio();
        SCOPED_TRACE(ratio);
        screen.windowHandle()->setScreen(on);
        screen.move(on->geometry().topLeft() + QPoint(20, 20));
        QTest::qWait(50);
        ASSERT_EQ(screen.canvas->devicePixelRatioF(), ratio);
        s.painter.updateFixturesImage(false);
        const QImage& image = screen.canvas->renderer.image();
        EXPECT_EQ(image.devicePixelRatio(), ratio);
        EXPECT_EQ(image.size(), screen.canvas->size() * ratio);
        EXPECT_EQ(image.pixelColor(int(320 * ratio), int(220 * ratio)), QColor(Qt::red));
    }
}

TEST(CanvasTwoScreens, CanvasDrawsAtTheRatioOfItsScreen) {
    if (std::getenv(kInner)) GTEST_SKIP();
    std::string log;
    EXPECT_TRUE(runInner("CanvasTwoScreensInner.CanvasDrawsAtTheRatioOfItsScreen", log)) << log;
}

}  // namespace
}  // namespace Plendra
