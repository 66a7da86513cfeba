#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QInputMethod>
#include <QLineEdit>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "../OwnProcess.h"
#include "CanvasJob.h"
#include "Patch/Views/FixturePropertiesPopover.h"

using namespace Plendra;
using namespace CanvasJobTest;

namespace {

// Qt's on-screen keyboard shows on an X server: the test runs again under xvfb-run with it as
// the input method. Its QML engine keeps what it made to the end, so leaks are not looked for
// in that run.
bool rerunUnderXvfb(const char* filter) {
    const std::string log = ::testing::TempDir() + "keyboard-slide.log";
    const std::string command =
        "timeout 240 env -u DISPLAY QT_QPA_PLATFORM=xcb QT_IM_MODULE=qtvirtualkeyboard "
        "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 xvfb-run -a -s '-screen 0 1280x800x24' "
        "/proc/" +
        std::to_string(getpid()) + "/exe --gtest_filter=" + filter + " > " + log + " 2>&1";
    const int status = std::system(command.c_str());
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) {
        std::ifstream in(log);
        ADD_FAILURE() << "the run under xvfb-run failed:\n"
                      << std::string(std::istreambuf_iterator<char>(in), {});
    }
    return ok;
}

// With an on-screen keyboard the canvas lifts by a little more than half its height while the
// properties' name field is edited, and comes back when the name is entered, which the store
// keeps.
OWN_PROCESS_TEST(KeyboardSlide, TheCanvasMakesRoomForTheKeyboardWhileTheNameIsEdited) {
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("xcb")) {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
        rerunUnderXvfb("KeyboardSlide.*");
        return;
    }
    Job job(kSizes[0]);
    job.add("addColourButton", {{0, "4"}, {1, "RGB"}});
    job.click(job.canvas->fixtureOptionButton);
    QWidget* shown = job.presenter().presented();
    auto* properties = shown ? shown->findChild<FixturePropertiesPopover*>() : nullptr;
    ASSERT_TRUE(properties);
    QLineEdit* name = properties->nameTextField;
    job.click(name);
    job.settle();
    if (!QGuiApplication::inputMethod()->isVisible())
        GTEST_SKIP() << "no on-screen keyboard shows (is Qt's virtual keyboard installed?)";
    EXPECT_EQ(job.canvas->y(), int(job.canvas->height() / -1.9));
    name->selectAll();
    QTest::keyClicks(name, "Porch");
    QTest::keyClick(name, Qt::Key_Return);
    job.settle();
    EXPECT_FALSE(QGuiApplication::inputMethod()->isVisible()) << "the keyboard stays";
    EXPECT_EQ(job.canvas->y(), 0);
    EXPECT_EQ(job.sql("SELECT count(*) FROM TessaroFixture WHERE name='Porch'"), "4\n");
}

}  // namespace
