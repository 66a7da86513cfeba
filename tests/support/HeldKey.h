#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

namespace HeldKey {

// The key pressed on `w` and held while the keyboard repeats it `repeats` times, then let go:
// each repeat reaches the shortcuts first and then the widget, as the window system's do.
inline void hold(QWidget* w, Qt::Key key, int repeats) {
    QTest::keyPress(w, key);
    for (int i = 0; i < repeats; ++i) {
        if (qt_sendShortcutOverrideEvent(w, 0, key, Qt::NoModifier, QString(), true)) continue;
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(w, &repeat);
    }
    QTest::keyRelease(w, key);
}

}  // namespace HeldKey
