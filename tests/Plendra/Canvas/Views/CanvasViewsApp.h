#pragma once

#include <QApplication>

namespace Plendra {

// One application object for the whole test program.
inline QApplication& canvasViewsApplication() {
    static int argc = 1;
    static char name[] = "test_Plendra_Canvas_Views";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace Plendra
