#include "Shell/Views/SignInModule.h"

#include <QCoreApplication>
#include <QLibrary>

#include "Projects/Views/ProjectViewController.h"

namespace Plendra {

void useSignInModule(std::string path) {
    // The web engine, loaded later, needs contexts shared from the application's start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    ProjectViewController::defaultSignInView =
        [path = QString::fromStdString(path)](QWidget* container) -> QWidget* {
        using Make = QWidget* (*)(QWidget*);
        static const Make make = [&path] {
            QLibrary module(path);
            auto found = reinterpret_cast<Make>(module.resolve("wayfernlinkMakeSignInView"));
            if (!found)
                qWarning("The sign-in page cannot be shown: %s", qPrintable(module.errorString()));
            return found;
        }();
        return make ? make(container) : nullptr;
    };
}

}  // namespace Plendra
