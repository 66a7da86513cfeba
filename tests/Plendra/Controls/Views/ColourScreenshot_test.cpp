/*
 * Checks the exact colours that the mixing screen and the popover draw on a real X server. The
 * first test starts this same executable again under xvfb-run, filtered to the second test, which
 * builds the window and saves a PNG; the first then counts pixels in it with a Python script.
 * PLENDRA_COLOUR_SHOT carries the picture's path and also tells the two runs apart: when set, the
 * first test skips itself, and when unset, the second does. Missing tools lead to a skip and not
 * to a failure.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QHBoxLayout>
#include <QScreen>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../../Store/StoreTestSupport.h"
#include "Controls/NotificationHelper.h"
#include "Controls/Views/ColorMixingViewController.h"
#include "Controls/Views/SelectColorViewController.h"
#include "ControlsViewsApp.h"
#include "Store/ColorMixingViewModel.h"
#include "Store/ProjectManager.h"
#include "support/QtWaitAssert.h"

namespace fs = std::filesystem;
using namespace Plendra;

// The colour-mixing screen beside a colour selection popover on a real X
// server (Xvfb): the current colour's dot, two palette discs, the popover's
// grey box and its thumb in the colour it was opened with, read back at their
// exact colours.
TEST(ColourScreenshot, MixingScreenAndPopoverUnderXvfb) {
    if (std::getenv("PLENDRA_COLOUR_SHOT")) GTEST_SKIP() << "inside the child";
    if (std::system("command -v xvfb-run >/dev/null") != 0) GTEST_SKIP() << "no xvfb-run";
    // The system's Python comes first, because a distribution's python3-pil package installs for
    // that one and another python3 on the PATH may lack it.
    const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    if (std::system((python + " -c 'import PIL' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no python3-pil";
    StoreTest::TempFolder dir;
    const std::string shot = dir.file("colour.png");
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // Dropping QT_QPA_PLATFORM and DISPLAY keeps the child from an inherited platform or display,
    // so it uses the server xvfb-run starts. The 1280 by 1000 screen holds the 1000 by 900 window,
    // and 24 bits keep the colours exact.
    const std::string command =
        "timeout 120 env -u QT_QPA_PLATFORM -u DISPLAY PLENDRA_COLOUR_SHOT=" + shot +
        " PLENDRA_COLOUR_STORE=" + dir.file("Tessaro.sqlite") +
        " xvfb-run -a -s '-screen 0 1280x1000x24' " + self +
        " --gtest_filter=ColourScreenshotChild.* > " + dir.file("child.log") + " 2>&1";
    const int status = std::system(command.c_str());
    // std::system() returns a wait status, so a normal exit is checked before its code. A skipped
    // child also exits with 0, which is why the picture's existence is asserted separately.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << StoreTest::run("cat " + StoreTest::quoted(dir.file("child.log")));
    ASSERT_TRUE(fs::exists(shot));
    // Dot: red 200 + warm white 20 = 220; green 40 + 20; blue trunc(20 × 220 / 255) = 17.
    const std::string script =
        "from PIL import Image\n"
        "im = Image.open('" +
        shot +
        "').convert('RGB')\n"
        "px = list(im.getdata())\n"
        "print(im.size, px.count((220, 60, 17)) > 1500, px.count((0, 0, 255)) > 300,"
        " px.count((0, 255, 0)) > 300, px.count((87, 87, 87)) > 5000,"
        " px.count((255, 0, 255)) > 100)\n";
    std::ofstream(dir.file("check.py")) << script;
    // The pixel counts are lower bounds, but the colours must match exactly and the picture must
    // have the window's size.
    EXPECT_EQ(StoreTest::run(python + " " + dir.file("check.py") + " 2>&1"),
              "(1000, 900) True True True True True\n");
}

// Run by the test above under Xvfb only.
TEST(ColourScreenshotChild, Shoot) {
    const char* out = std::getenv("PLENDRA_COLOUR_SHOT");
    if (!out) GTEST_SKIP() << "run by ColourScreenshot";
    ControlsViewsTest::application();
    ProjectManager pm(std::getenv("PLENDRA_COLOUR_STORE"));
    // Stored before the screen is built, so that its palette has a blue and a green disc to show.
    pm.addColorMix(ColorMix::rgb(0, 0, 255), 0, true);
    pm.addColorMix(ColorMix::rgb(0, 255, 0), 1, true);
    ColorMixingViewModel mixing(pm);
    mixing.currentColorMix = ColorMix::rgb(200, 40, 0);
    mixing.currentColorMix.warmWhite = 20;
    // The popover gets a model of its own: opening it sets its model's current colour, which on a
    // shared model would recolour the screen's dot.
    ColorMixingViewModel picking(pm);
    NotificationHelper notifications;

    QWidget window;
    window.resize(1000, 900);
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    auto* screen = new ColorMixingViewController(
        mixing, {.applyColorMixesToCurrentEffect = nullptr, .endEffectEditing = nullptr},
        Idiom::Tablet, &window);
    auto* presenter = new QWidget(&window);
    presenter->setFixedWidth(300);
    row->addWidget(screen, 1);
    row->addWidget(presenter);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* popover = new SelectColorViewController(presenter, QPointF(150, 500), picking,
                                                  notifications, nullptr);
    // Has to be set before viewDidLoad(), which places the thumb from it.
    popover->colorMix = ColorMix::rgb(255, 0, 255);
    popover->viewDidLoad();
    popover->show();
    const QPixmap picture = grabWhenShown(window);
    ASSERT_FALSE(picture.isNull());
    ASSERT_TRUE(picture.save(QString::fromUtf8(out), "PNG"));
}
