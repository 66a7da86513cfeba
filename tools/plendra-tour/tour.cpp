// plendra-tour <folder>: walks the designer's road through the app's real main window and
// saves a picture of each step into the folder. The road has two starts of the program on
// the same folders: the first start (PLENDRA_ROAD_PHASE=first) makes a project, its fixtures,
// patch, effects and trigger, plays and writes the show; the second (again) reopens it. Run
// without a phase it runs both, each as a process of its own, as a user quits and starts
// again. Each step prints "road: step NAME: ok" or "... FAILED: what was seen"; the exit
// status is 0 when every step passed, 1 when one failed. PLENDRA_ROAD_JOB=facade walks the
// façade job instead: many fixtures on two universes, two areas, a group, favourites, edited
// effects and triggers, the show written, replayed and written again.
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Road.h"
#include "RoadFacade.h"
#include "RoadRecovery.h"
#include "Shell/CrashHandler.h"
#include "Shell/ResourcesFolder.h"
#include "Shell/Views/MainWindow.h"
#include "Shell/Views/QtShell.h"
#include "Shell/Views/ShellApp.h"
#include "Shell/Views/SignInModule.h"

using namespace Plendra;

// In sanitizer builds: the desktop libraries keep these caches until exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace {

// One start of the program as its main makes it, with the road's phase walked in it.
int runPhase(int argc, char** argv, const std::string& phase) {
    CrashHandler::install();
    const QString resources = QString::fromStdString(
        resourcesFolderFromEnvironment(runningProgramPath(), PLENDRA_RESOURCES_RELATIVE));
    QtShell::useAppFonts(resources);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plendra"));
    QApplication::setApplicationVersion(QStringLiteral(PLENDRA_VERSION));
    QApplication::setFont(QFont(QStringLiteral("HelveticaNeue")));
    ShellApp app(resources, {PLENDRA_VERSION, PLENDRA_BUILD, {}});
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &app, &ShellApp::terminate);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    bool passed = false;
    QTimer::singleShot(0, [&] {
        if (!app.start()) {
            std::printf("road: the program cannot start: %s\n", app.startError().c_str());
            QCoreApplication::exit(1);
            return;
        }
        MainWindow* window = app.window();
        // The phone layout is walked at a phone's size.
        const bool phone = qEnvironmentVariable("PLENDRA_IDIOM") == QLatin1String("phone");
        window->resize(phone ? QSize(390, 844) : QSize(1280, 800));
        if (!QTest::qWaitForWindowExposed(window)) std::printf("road: the window was not shown\n");
        auto settings = PlendraRoad::RoadSettings::fromEnvironment(folder);
        if (qEnvironmentVariable("PLENDRA_ROAD_JOB") == QLatin1String("recovery")) {
            // One start: the recovery is walked without a restart.
            PlendraRoad::RecoveryRoad road(window, settings);
            passed = phase == "again" || road.walkFirstStart();
        } else if (qEnvironmentVariable("PLENDRA_ROAD_JOB") == QLatin1String("facade")) {
            PlendraRoad::FacadeRoad road(window, settings);
            passed = phase == "again" ? road.walkReopen() : road.walkFirstStart();
        } else {
            PlendraRoad::Road road(window, settings);
            passed = phase == "again" ? road.walkReopen() : road.walkFirstStart();
        }
        // The user quits by closing the window.
        window->close();
        QTimer::singleShot(0, &application, &QCoreApplication::quit);
    });
    application.exec();
    return passed ? 0 : 1;
}

int runChild(char** argv, const char* phase) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("PLENDRA_ROAD_PHASE", phase, 1);
        ::execv("/proc/self/exe", argv);
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return 1;
    if (WIFSIGNALED(status))
        std::printf("road: the %s start ended by signal %d\n", phase, WTERMSIG(status));
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const char* phase = std::getenv("PLENDRA_ROAD_PHASE");
    if (phase && *phase) return runPhase(argc, argv, phase);
    std::fflush(stdout);
    const int first = runChild(argv, "first");
    // A shorter tour ends inside the first start.
    const char* until = std::getenv("PLENDRA_ROAD_UNTIL");
    if (until && *until) {
        std::printf("road: first start %s\n", first ? "FAILED" : "passed");
        return first ? 1 : 0;
    }
    const int again = runChild(argv, "again");
    std::printf("road: first start %s, start again %s\n", first ? "FAILED" : "passed",
                again ? "FAILED" : "passed");
    return first || again ? 1 : 0;
}
