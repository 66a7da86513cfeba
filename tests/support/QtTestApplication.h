#pragma once

#include <QApplication>

#include "Shell/Views/QtShell.h"

namespace QtTestApplication {

// One application object for the whole test program, its main queue run on the Qt loop.
// Only for test programs linking the app's views.
inline QApplication& shared() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* made = new QApplication(argc, argv);
        Plendra::QtShell::installMainExecutor();
        return made;
    }();
    return *app;
}

}  // namespace QtTestApplication
