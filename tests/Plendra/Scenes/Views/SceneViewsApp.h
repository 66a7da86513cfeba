#pragma once

#include <QApplication>

#include "support/QtTestApplication.h"

namespace SceneViewsTest {

inline QApplication& application() { return QtTestApplication::shared(); }

// Lets deferred reloads run.
inline void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

}  // namespace SceneViewsTest
