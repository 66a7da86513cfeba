#include "Shell/Views/SignInModule.h"

#include <QLibrary>

#include "Projects/Views/ProjectViewController.h"

namespace Plendra {

void useSignInModule(std::string path) {
    // Qt::AA_ShareOpenGLContexts is left unset: on a display it makes the application load
    // OpenGL (with a software renderer some 55 MB) at its start; the web engine, loaded later,
    // then renders without contexts shared with the window (it says so once).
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
