#include "Shell/Views/ShellMain.h"

#include <QApplication>
#include <QFont>
#include <cstdio>

#include "Shell/CrashHandler.h"
#include "Shell/Views/QtShell.h"
#include "Shell/Views/ShellApp.h"
#include "Shell/Views/SignInModule.h"

namespace Plendra {

int runPlendra(int argc, char** argv, const ProgramInfo& info) {
    CrashHandler::install();
    const QString resources =
        qEnvironmentVariable("PLENDRA_RESOURCES", QString::fromUtf8(info.defaultResources));
    QtShell::useAppFonts(resources);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plendra"));
    QApplication::setApplicationVersion(QString::fromUtf8(info.version));
    QApplication::setFont(QFont(QStringLiteral("HelveticaNeue")));
    // The sign-in module beside the program's own folder, as installed or built.
    ShellApp app(resources, {info.version, info.build, {}}, {},
                 info.signInModule
                     ? signInModuleView(signInModulePath(runningProgramPath(), info.signInModule))
                     : ShellApp::SignInViewFactory());
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &app, &ShellApp::terminate);
    if (!app.start()) {
        std::fprintf(stderr, "Plendra cannot start: %s\n", app.startError().c_str());
        return 1;
    }
    return application.exec();
}

}  // namespace Plendra
