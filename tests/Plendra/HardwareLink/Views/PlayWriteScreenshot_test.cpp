/*
 * Draws the tablet and phone screens on a virtual X server and checks the pictures by counting
 * pixels. The second test drives: it starts Xvfb, then runs this same test binary again, filtered
 * to the first test, with the display and an output folder passed in the environment. That child
 * run saves two PNG files and exits, and the parent has a small Python script count the colours in
 * them. Both processes set the same area colours, because the parent takes the expected values
 * from its own model and not from the child.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QScreen>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "../PlayWriteFixture.h"
#include "Canvas/Views/PlayWriteViewController.h"
#include "Canvas/Views/PlayWriteViewControllerPhone.h"
#include "HardwareLinkViewsApp.h"
#include "support/QtWaitAssert.h"

using namespace Plendra;

namespace {

class PlayWriteShots : public PlayWriteTest::PlayWrite {
protected:
    PlayWriteScreenContext context() {
        return {model, pm, writer, nullptr, nullptr, nullptr, nullptr, [] { return true; }};
    }
    // The area colours as 0..255 components.
    std::vector<int> colour(int64_t area) const {
        const auto& c = model.areaCellViewModels[size_t(area)].color;
        // Adding 0.5 before the cast rounds to nearest, since the cast alone truncates: 0.5 * 255
        // is 127.5 and gives 128, not 127.
        return {int(c.red * 255 + 0.5), int(c.green * 255 + 0.5), int(c.blue * 255 + 0.5)};
    }
};

// Inside the display of the test below: both screens drawn by the X server
// and read back from it.
TEST_F(PlayWriteShots, DrawnInsideXvfb) {
    // The variable is set only in the child run, so an ordinary run of the whole program skips
    // here before any window is made.
    const char* dir = std::getenv("PLENDRA_HWLINK_SHOTS");
    if (!dir) GTEST_SKIP() << "run by PlayWriteShots.TabletAndPhoneUnderXvfb";
    HardwareLinkViewsTest::application();
    pm.currentAreas[0]->setColor(2);  // orange and cyan
    pm.currentAreas[1]->setColor(1);
    everySceneLasts(150);
    model.setSceneWrite(1, 0, false);
    // Selecting the first scene gives the dark row that the parent counts in both pictures.
    model.selectScene(0, 0, false);
    PlayWriteViewController tablet(context());
    tablet.resize(1024, 700);
    tablet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tablet));
    ASSERT_TRUE(grabWhenShown(tablet).save(QString(dir) + "/tablet.png"));
    tablet.hide();
    PlayWriteViewControllerPhone phone(context());
    phone.resize(375, 667);
    phone.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&phone));
    ASSERT_TRUE(grabWhenShown(phone).save(QString(dir) + "/phone.png"));
}

TEST_F(PlayWriteShots, TabletAndPhoneUnderXvfb) {
    pm.currentAreas[0]->setColor(2);
    pm.currentAreas[1]->setColor(1);
    build();
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    const std::string dir = this->dir.path.string();
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t xvfb = ::fork();
    if (xvfb == 0) {
        ::close(pipe[0]);
        // The write end stays open across exec, so Xvfb can report its chosen display number on
        // it, ended by a newline.
        const std::string fd = std::to_string(pipe[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
                 "-nolisten", "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipe[1]);
    // With the parent's write end closed, the read loop also ends if Xvfb exits without reporting,
    // and the string stays empty.
    std::string display;
    char c;
    while (::read(pipe[0], &c, 1) == 1 && c != '\n') display += c;
    ::close(pipe[0]);
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    // A fresh process is needed because Qt picks its platform and display when the application
    // object is created.
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("DISPLAY", (":" + display).c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("PLENDRA_HWLINK_SHOTS", dir.c_str(), 1);
        // The child only draws; the X client libraries keep what they allocate until exit.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        ::execl("/proc/self/exe", "test", "--gtest_filter=PlayWriteShots.DrawnInsideXvfb",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The server is stopped and reaped before the status is checked, so a failed child does not
    // leave it running.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::kill(xvfb, SIGTERM);
    ::waitpid(xvfb, nullptr, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // python3-pil reads both pictures: their sizes, the pixels of each area's
    // colour (dots and lines), and the dark rows of the scene being played.
    const auto a = colour(0), b = colour(1);
    const std::string script = dir + "/check.py";
    std::ofstream(script)
        << "from PIL import Image\n"
           "def near(p, c): return all(abs(p[i] - c[i]) <= 12 for i in range(3))\n"
           "for name in ('tablet', 'phone'):\n"
           "    im = Image.open('"
        << dir << "/' + name + '.png').convert('RGB')\n"
        << "    px = list(im.getdata())\n"
           "    a = sum(1 for p in px if near(p, ("
        << a[0] << "," << a[1] << "," << a[2]
        << ")))\n"
           "    b = sum(1 for p in px if near(p, ("
        << b[0] << "," << b[1] << "," << b[2]
        << ")))\n"
           "    dark = sum(1 for p in px if near(p, (51, 51, 51)))\n"
           "    print(im.size[0], im.size[1], a, b, dark)\n";
    FILE* out = ::popen(("/usr/bin/python3 '" + script + "'").c_str(), "r");
    ASSERT_NE(out, nullptr);
    // Index 0 is the tablet and 1 the phone, in the order of the script's loop; a script that
    // fails prints too few numbers and stops the test at the scan.
    int w[2], h[2], first[2], second[2], dark[2];
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(std::fscanf(out, "%d %d %d %d %d", &w[i], &h[i], &first[i], &second[i], &dark[i]),
                  5);
    ::pclose(out);
    EXPECT_EQ(w[0], 1024);
    EXPECT_EQ(h[0], 700);
    EXPECT_EQ(w[1], 375);
    EXPECT_EQ(h[1], 667);
    // Tablet: both columns' dots and lines; phone: the first area's only.
    EXPECT_GT(first[0], 300);
    EXPECT_GT(second[0], 300);
    EXPECT_GT(first[1], 300);
    EXPECT_LT(second[1], 50);
    // The played row (320 by 60 on the tablet) is dark grey on both.
    EXPECT_GT(dark[0], 320 * 40);
    // The bound is 12000 pixels, below the tablet's 12800 of a 19200 pixel row; the rest leaves
    // room for text and marks.
    EXPECT_GT(dark[1], 300 * 40);
}

}  // namespace
