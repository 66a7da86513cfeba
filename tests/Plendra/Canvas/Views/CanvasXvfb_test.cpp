#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "CanvasScreenModels.h"
#include "CanvasViewsApp.h"
#include "Presentation/TipsViewModel.h"
#include "Presentation/Views/TipsViewController.h"
#include "support/QtWaitAssert.h"

namespace fs = std::filesystem;

namespace Plendra {
namespace {

// The X server tests run this program again under xvfb-run with the xcb
// platform; the inner run does the work and writes what it found.
constexpr const char* kInner = "PLENDRA_CANVAS_XVFB_OUT";

bool runInner(const std::string& filter, const std::string& out) {
    const std::string command =
        "timeout 120 env -u DISPLAY " + std::string(kInner) + "=" + out +
        " QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x800x24' /proc/" +
        std::to_string(getpid()) + "/exe --gtest_filter=" + filter + " > " + out + ".log 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool haveXvfb() {
    return std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null") == 0;
}

// The canvas screen on an empty project, with views of no stored fixture.
struct Screen : CanvasScreenModels {
    Screen() {
        open().resize(1280, 800);
        screen->activateWindow();
    }
    void addView(CanvasRect frame) {
        auto v = TessaroTouchMoveView::make(TessaroTouchMoveShape::Circle, frame);
        v->fixtureFillColor = {0.2, 0.6, 1, 1};
        model.fixturesDictionary.push_back({v, nullptr});
    }
    bool exposed() { return QTest::qWaitForWindowExposed(screen.get(), 10000); }
};

// Scrolling down zooms in, up zooms out, as X sends them: buttons 5 and 4.
TEST(CanvasXvfbInner, WheelButtonsZoom) {
    const char* out = std::getenv(kInner);
    if (!out) GTEST_SKIP() << "runs inside the X server test";
    canvasViewsApplication();
    Screen s;
    s.addView({600, 380, 40, 40});
    ASSERT_TRUE(s.exposed());
    const QString window = QString::number(s.screen->winId());
    auto click = [&](const char* button) {
        QProcess::execute(
            QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("640"),
             QStringLiteral("400"), QStringLiteral("click"), QString::fromLatin1(button)});
    };
    // The zoom moved, then the wheel gesture ended on its idle time.
    auto waitForZoom = [&](auto done) {
        (void)QTest::qWaitFor(done, 10000);
        (void)QTest::qWaitFor([&] { return !s.screen->canvas->wheelZoom.active(); }, 10000);
    };
    const double start = s.screen->canvas->zoom.currentZoom;
    click("5");
    waitForZoom([&] { return s.screen->canvas->zoom.currentZoom > start; });
    const double in = s.screen->canvas->zoom.currentZoom;
    click("4");
    click("4");
    waitForZoom([&] { return s.screen->canvas->zoom.currentZoom < in; });
    std::ofstream(out) << start << " " << in << " " << s.screen->canvas->zoom.currentZoom << "\n";
}

// The canvas screen with the snap grid on: grey lines one base unit apart.
TEST(CanvasXvfbInner, SnapGridPicture) {
    const char* out = std::getenv(kInner);
    if (!out) GTEST_SKIP() << "runs inside the X server test";
    canvasViewsApplication();
    Screen s;
    s.addView({300, 300, 60, 60});
    s.addView({900, 500, 60, 60});
    ASSERT_TRUE(s.exposed());
    QTest::mouseClick(s.screen->snapFixtureButton, Qt::LeftButton);
    QTest::qWait(100);
    ASSERT_TRUE(s.screen->grab().save(QString::fromStdString(std::string(out) + ".png")));
    std::ofstream(out) << FixtureSnapGridView::baseGridUnit << "\n";
}

// The tips switched on and the menu tip opened: its bubble over the canvas.
TEST(CanvasXvfbInner, OpenTipPicture) {
    const char* out = std::getenv(kInner);
    if (!out) GTEST_SKIP() << "runs inside the X server test";
    canvasViewsApplication();
    Screen s;
    ASSERT_TRUE(s.exposed());
    s.tips.showTips(true);
    TipsView* tip = s.screen->tips->mainMenuTip;
    tip->tipIsTouch();
    WAIT_ASSERT_WITH_TIMEOUT(tip->isExpanded, 10000);
    ASSERT_TRUE(s.screen->grab().save(QString::fromStdString(std::string(out) + ".png")));
    const QPoint body = tip->mapTo(s.screen.get(), tip->expendedView()->geometry().topLeft());
    std::ofstream(out) << body.x() << " " << body.y() << " " << tip->expendedView()->width() << " "
                       << tip->expendedView()->height() << " " << tip->padding << "\n";
}

TEST(CanvasXvfb, WheelDownZoomsInAndUpZoomsOut) {
    if (std::getenv(kInner)) GTEST_SKIP();
    if (!haveXvfb()) GTEST_SKIP() << "no xvfb-run or xdotool";
    StoreTest::TempFolder dir;
    const std::string out = dir.file("wheel");
    ASSERT_TRUE(runInner("CanvasXvfbInner.WheelButtonsZoom", out)) << readAll(out + ".log");
    double start = 0, in = 0, back = 0;
    std::istringstream(readAll(out)) >> start >> in >> back;
    // A notch zooms by a tenth: the first step in, then two out.
    EXPECT_NEAR(in / start, 1.1, 0.01);
    EXPECT_NEAR(back / in, 1 / 1.21, 0.01);
}

TEST(CanvasXvfb, SnapGridLinesInThePicture) {
    if (std::getenv(kInner)) GTEST_SKIP();
    if (!haveXvfb()) GTEST_SKIP() << "no xvfb-run or xdotool";
    const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    if (std::system((python + " -c 'import PIL' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no python3-pil";
    StoreTest::TempFolder dir;
    const std::string out = dir.file("grid");
    ASSERT_TRUE(runInner("CanvasXvfbInner.SnapGridPicture", out)) << readAll(out + ".log");
    EXPECT_EQ(readAll(out), "45\n");  // an 800-point screen: ceil(800 / 18)
    // Columns of the grid's grey along a row below the tool bars, away from the fixtures.
    const std::string script = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGB')
y = 200
xs = [x for x in range(im.width) if im.getpixel((x, y)) == (159, 159, 159)]
print(' '.join(str(b - a) for a, b in zip(xs, xs[1:])))
)";
    std::ofstream(dir.file("grid.py")) << script;
    const std::string gaps =
        StoreTest::run(python + " " + dir.file("grid.py") + " " + out + ".png");
    std::istringstream in(gaps);
    int gap = 0, count = 0;
    while (in >> gap) {
        EXPECT_EQ(gap, 45) << gaps;
        ++count;
    }
    EXPECT_GE(count, 20) << gaps;
}

}  // namespace
}  // namespace Plendra

namespace Plendra {
namespace {

TEST(CanvasXvfb, OpenTipShowsItsBubbleAndPlaceholderIcon) {
    if (std::getenv(kInner)) GTEST_SKIP();
    if (!haveXvfb()) GTEST_SKIP() << "no xvfb-run or xdotool";
    const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    if (std::system((python + " -c 'import PIL' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no python3-pil";
    StoreTest::TempFolder dir;
    const std::string out = dir.file("tip");
    ASSERT_TRUE(runInner("CanvasXvfbInner.OpenTipPicture", out)) << readAll(out + ".log");
    // The bubble's dark grey near its far corner, the icon's light grey left of its mark.
    const std::string script = R"(
import sys
from PIL import Image
x, y, w, h, p = (float(v) for v in open(sys.argv[1]).read().split())
im = Image.open(sys.argv[1] + '.png').convert('RGB')
print(im.getpixel((int(x + w - 4), int(y + h - 4))), im.getpixel((int(x + p + 6), int(y + p + 20))))
)";
    std::ofstream(dir.file("tip.py")) << script;
    const std::string colours = StoreTest::run(python + " " + dir.file("tip.py") + " " + out);
    EXPECT_EQ(colours, "(51, 51, 51) (206, 206, 206)\n");
}

}  // namespace
}  // namespace Plendra
