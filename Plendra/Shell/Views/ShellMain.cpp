/*
 * Runs the program from start to exit code: the environment is prepared first, then the
 * QApplication is made, then the ShellApp over it, whose start decides whether the event loop is
 * entered.
 */
#include "Shell/Views/ShellMain.h"

#include <QApplication>
#include <QFont>
#include <cstdio>

#include "Ground/ShellSettings.h"
#include "Shell/CrashHandler.h"
#include "Shell/ResourcesFolder.h"
#include "Shell/Views/QtShell.h"
#include "Shell/Views/ShellApp.h"
#include "Shell/Views/SignInModule.h"

namespace Plendra {

int runPlendra(int argc, char** argv, const ProgramInfo& info) {
    CrashHandler::install();
    const std::string program = runningProgramPath();
    const QString resources =
        QString::fromStdString(resourcesFolderFromEnvironment(program, info.resources));
    // Both calls may set environment variables that fontconfig and Qt read while starting up, so
    // they come before the QApplication.
    QtShell::useAppFonts(resources);
    QtShell::useOnScreenKeyboard(ShellSettings::fromEnvironment().idiom == Idiom::Phone);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plendra"));
    // The desktop entry it is started from (its name and icon).
    QGuiApplication::setDesktopFileName(QStringLiteral("plendra"));
    QApplication::setApplicationVersion(QString::fromUtf8(info.version));
    QApplication::setFont(QFont(QStringLiteral("HelveticaNeue")));
    // The sign-in module beside the program's own folder, as installed or built.
    ShellApp app(resources, {info.version, info.build, {}}, {},
                 info.signInModule ? signInModuleView(signInModulePath(program, info.signInModule))
                                   : ShellApp::SignInViewFactory());
    // The quit steps run as the event loop ends, with the window still there to ask about unsaved
    // changes; `app`, declared after `application`, is also destroyed before it.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &app, &ShellApp::terminate);
    if (!app.start()) {
        // start() has already shown the refusal in a box.
        std::fprintf(stderr, "Plendra cannot start: %s\n", app.startError().c_str());
        return 1;
    }
    return application.exec();
}

}  // namespace Plendra
