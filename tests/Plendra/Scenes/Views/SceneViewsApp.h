#pragma once

#include <QApplication>
#include <QMessageBox>

#include "support/QtTestApplication.h"

namespace SceneViewsTest {

inline QApplication& application() { return QtTestApplication::shared(); }

// Lets deferred reloads run.
inline void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Closes the alerts over `parent` whose message holds `words`; how many were shown.
inline int closeAlertsSaying(QWidget& parent, const char* words) {
    int n = 0;
    for (auto* box : parent.findChildren<QMessageBox*>())
        if (box->informativeText().contains(QString::fromLatin1(words)) && box->isVisible()) {
            ++n;
            box->close();
        }
    settle();
    return n;
}

}  // namespace SceneViewsTest
