/*
 * Gives the control view tests the shared test application and a way to read a widget's pixels.
 */
#pragma once

#include <QImage>
#include <QTest>
#include <QWidget>

#include "../../Shell/Views/ViewsApp.h"

namespace ControlsViewsTest {

inline QApplication& application() { return ShellViewsTest::application(); }

// The widget drawn offscreen.
inline QImage picture(QWidget& w) {
    // One fixed format without alpha, so whole pictures can be compared with each other.
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace ControlsViewsTest
