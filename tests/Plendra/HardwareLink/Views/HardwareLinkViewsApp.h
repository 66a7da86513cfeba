#pragma once

#include <QApplication>

#include "Shell/Views/QtShell.h"

namespace HardwareLinkViewsTest {

// One application object for the whole test program; the platform's main
// queue runs on its loop.
inline QApplication& application() {
    static int argc = 1;
    static char name[] = "test_Plendra_HardwareLink_Views";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* made = new QApplication(argc, argv);
        Plendra::QtShell::installMainExecutor();
        return made;
    }();
    return *app;
}

}  // namespace HardwareLinkViewsTest
