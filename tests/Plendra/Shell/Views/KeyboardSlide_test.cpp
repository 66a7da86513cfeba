#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QInputMethod>
#include <QLineEdit>
#include <QPropertyAnimation>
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
#include "Presentation/Views/ViewTransition.h"
#include "Shell/Views/QtShell.h"
#include "support/QtWaitAssert.h"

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

// The transition the view's moves come from, as its first frame shows it. Qt's keyboard is
// drawn by Qt Quick, whose windows drive animations by a clock of their own: the glide is
// looked at, not timed.
struct Glide final : QObject {
    explicit Glide(QWidget* v) : view(v) { view->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Move || duration != 0) return false;
        if (QPropertyAnimation* move = ViewTransition::running(view)) {
            duration = move->duration();
            curve = move->easingCurve().type();
            from = move->startValue().toPoint();
            to = move->endValue().toPoint();
        }
        return false;
    }
    QWidget* view;
    int duration = 0;
    QEasingCurve::Type curve = QEasingCurve::Linear;
    QPoint from, to;
};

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
    const int lifted = int(job.canvas->height() / -1.9);
    for (const int to : {lifted, 0}) {
        Glide glide(job.canvas);
        if (to != 0) {
            job.click(name);
            job.settle();
            ASSERT_TRUE(QGuiApplication::inputMethod()->isVisible()) << "the keyboard shows";
        } else {
            enterName(job, name);
            EXPECT_FALSE(QGuiApplication::inputMethod()->isVisible()) << "the keyboard stays";
        }
        WAIT_ASSERT_EQ(job.canvas->y(), to);
        EXPECT_EQ(glide.duration, 200) << to;
        EXPECT_EQ(glide.curve, QEasingCurve::InQuad) << to;
        EXPECT_EQ(glide.from.y(), to == 0 ? lifted : 0) << to;
        EXPECT_EQ(glide.to.y(), to);
    }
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
