#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QInputMethod>
#include <QLineEdit>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "../OwnProcess.h"
#include "CanvasJob.h"
#include "Controls/Views/NameCell.h"
#include "Ground/ShellSettings.h"
#include "Patch/Views/EditFixtureViewController.h"
#include "Patch/Views/FixturePropertiesViewController.h"
#include "Shell/Views/QtShell.h"

using namespace Plendra;
using namespace CanvasJobTest;

namespace {

// Qt's on-screen keyboard shows on an X server: the test runs again under xvfb-run with the
// environment that makes it the input method. Qt's QML engine, which draws the keyboard, keeps
// what it made to the end of the process, so leaks are not looked for in that run: Debian's Qt
// libraries keep no frame pointers, which cuts the stacks the fast unwinder records at the first
// Qt frame, so suppressions scoped to Qt's QML libraries match none of them, and the slow
// unwinder that gives whole stacks makes the run take minutes.
bool rerunUnderXvfb(const char* filter, const std::string& environment) {
    const std::string log = ::testing::TempDir() + "keyboard-slide.log";
    const std::string command =
        "timeout 240 env -u DISPLAY -u QT_IM_MODULE -u PLENDRA_IDIOM QT_QPA_PLATFORM=xcb " +
        environment +
        " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 xvfb-run -a -s '-screen 0 1280x900x24' " +
        "/proc/" + std::to_string(getpid()) + "/exe --gtest_filter=" + filter + " > " + log +
        " 2>&1";
    const int status = std::system(command.c_str());
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) {
        std::ifstream in(log);
        ADD_FAILURE() << "the run under xvfb-run failed:\n"
                      << std::string(std::istreambuf_iterator<char>(in), {});
    }
    return ok;
}

bool underXvfb(const char* filter, const std::string& environment) {
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("xcb")) return true;
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        std::printf("no xvfb-run: %s not run\n", filter);
        return false;
    }
    rerunUnderXvfb(filter, environment);
    return false;
}

// Types a new name over the old one and enters it.
void enterName(Job& job, QLineEdit* name) {
    name->selectAll();
    QTest::keyClicks(name, "Porch");
    QTest::keyClick(name, Qt::Key_Return);
    job.settle();
}

// With an on-screen keyboard (Qt's, chosen by the user on the tablet layout) the canvas lifts by
// a little more than half its height while the properties' name field is edited, and comes back
// when the name is entered, which the store keeps.
OWN_PROCESS_TEST(KeyboardSlide, TheCanvasMakesRoomForTheKeyboardWhileTheNameIsEdited) {
    if (!underXvfb("KeyboardSlide.TheCanvasMakesRoom*", "QT_IM_MODULE=qtvirtualkeyboard")) return;
    Job job(kSizes[0]);
    job.add("addColourButton", {{0, "4"}, {1, "RGB"}});
    job.click(job.canvas->fixtureOptionButton);
    QWidget* shown = job.presenter().presented();
    auto* properties = shown ? shown->findChild<FixturePropertiesViewController*>() : nullptr;
    ASSERT_TRUE(properties);
    QLineEdit* name = properties->nameTextField;
    job.click(name);
    job.settle();
    ASSERT_TRUE(QGuiApplication::inputMethod()->isVisible()) << "Qt's virtual keyboard shows";
    EXPECT_EQ(job.canvas->y(), int(job.canvas->height() / -1.9));
    enterName(job, name);
    EXPECT_FALSE(QGuiApplication::inputMethod()->isVisible()) << "the keyboard stays";
    EXPECT_EQ(job.canvas->y(), 0);
    EXPECT_EQ(job.sql("SELECT count(*) FROM TessaroFixture WHERE name='Porch'"), "4\n");
}

// The phone layout takes Qt's on-screen keyboard as its input method by itself; its Edit button
// opens the edit screen, whose name field the keyboard serves.
OWN_PROCESS_TEST(KeyboardSlide, ThePhoneTypesOnItsOnScreenKeyboard) {
    if (!underXvfb("KeyboardSlide.ThePhone*", "PLENDRA_IDIOM=phone")) return;
    QtShell::useOnScreenKeyboard(ShellSettings::fromEnvironment().idiom == Idiom::Phone);
    EXPECT_EQ(qEnvironmentVariable("QT_IM_MODULE"), QStringLiteral("qtvirtualkeyboard"));
    Job job(kSizes[1]);
    job.add("addColourButton", {{0, "4"}, {1, "RGB"}});
    job.click(job.canvas->fixtureOptionButton);
    QWidget* shown = job.presenter().presented();
    auto* screen = shown ? shown->findChild<EditFixtureViewController*>() : nullptr;
    ASSERT_TRUE(screen);
    QLineEdit* name = screen->nameCell->nameTextField;
    job.click(name);
    job.settle();
    ASSERT_TRUE(QGuiApplication::inputMethod()->isVisible()) << "Qt's virtual keyboard shows";
    enterName(job, name);
    EXPECT_EQ(job.sql("SELECT count(*) FROM TessaroFixture WHERE name='Porch'"), "4\n");
}

}  // namespace
