// plendra-tour <folder>: starts the app as the program does, then shows the
// project list, the side menu with the first device found, and that device
// opened, saving one PNG of the window each (01-projects, 02-menu,
// 03-device-opened). Exit 0 when all three were taken; 1 when no device was
// listed, 2 when it did not open, 3 when a picture could not be saved.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "Shell/CrashHandler.h"
#include "Shell/Views/MainWindow.h"
#include "Shell/Views/MenuNavigationCell.h"
#include "Shell/Views/MenuView.h"
#include "Shell/Views/QtShell.h"
#include "Shell/Views/ShellApp.h"
#include "Shell/Views/SideMenuContainer.h"

using namespace Plendra;

// In sanitizer builds: the desktop libraries keep these caches until exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace {

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) return false;
        QTest::qWait(100);
    }
    return true;
}

bool save(QWidget* window, const QString& folder, const char* name) {
    QTest::qWait(300);
    const QString path = folder + "/" + name + ".png";
    const bool saved = window->grab().save(path);
    std::printf("tour: %s %s\n", saved ? "saved" : "could not save", qPrintable(path));
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    CrashHandler::install();
    const QString resources =
        qEnvironmentVariable("PLENDRA_RESOURCES", QStringLiteral(PLENDRA_DEFAULT_RESOURCES));
    QtShell::useAppFonts(resources);
    QApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);
    ShellApp app(resources, {PLENDRA_VERSION, PLENDRA_BUILD, {}});
    int result = 0;
    QTimer::singleShot(0, [&] {
        app.start();
        MainWindow* window = app.window();
        window->resize(1280, 800);
        if (!QTest::qWaitForWindowExposed(window)) std::printf("tour: the window was not shown\n");
        if (!save(window, folder, "01-projects")) result = 3;

        MenuView* menu = window->menuView();
        window->container()->openMenu();
        QTest::qWait(SideMenuContainer::kAnimationMs + 200);
        const bool listed = waitFor(
            [&] {
                if (app.menu().rowCount(1) > 2) return true;
                static int waited = 0;
                // Ask again now and then: a device may answer a later poll.
                if (++waited % 80 == 0)
                    emit menu->menuTableView->cellClicked(menu->tableRow(1, 1), 0);
                return false;
            },
            30000);
        if (!save(window, folder, "02-menu") && !result) result = 3;
        if (!listed) {
            std::printf("tour: no device was listed\n");
            application.exit(1);
            return;
        }
        emit menu->menuTableView->cellClicked(menu->tableRow(1, 2), 0);
        const bool opened = waitFor([&] { return app.menu().row(1, 2).connected; }, 20000);
        QTest::qWait(200);
        if (!save(window, folder, "03-device-opened") && !result) result = 3;
        if (!opened) std::printf("tour: the device did not open\n");
        application.exit(opened ? result : 2);
    });
    const int code = application.exec();
    app.terminate();
    return code;
}
