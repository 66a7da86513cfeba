#pragma once

#include <QApplication>

namespace PresentationViewsTest {

// One application object for the whole test program.
inline QApplication& application() {
    static int argc = 1;
    static char name[] = "test_Plendra_Presentation_Views";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace PresentationViewsTest
