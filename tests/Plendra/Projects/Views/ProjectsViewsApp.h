#pragma once

#include <stdlib.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include "../../Shell/Views/ViewsApp.h"
#include "support/ScopedTempFolder.h"

namespace ProjectsViewsTest {

// The shell tests' application object; the cloud framework's saved values go
// to a folder of the program's own, chosen before anything reads them and removed at exit.
inline QApplication& application() {
    static const ScopedTempFolder folder{"plendra-store-views"};
    static const bool configured =
        ::setenv("WAYFERNLINK_CONFIG_DIR", folder.file("Wayfernlink").c_str(), 1) == 0;
    (void)configured;
    return ShellViewsTest::application();
}

// The open alert titled `title`, if any.
inline QMessageBox* alertTitled(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w);
            box && box->isVisible() && box->text() == title)
            return box;
    return nullptr;
}

inline bool press(QMessageBox* box, const char* key) {
    if (!box) return false;
    auto* button = box->findChild<QPushButton*>(QString::fromUtf8(key));
    if (!button) return false;
    button->click();
    QApplication::processEvents();
    return true;
}

}  // namespace ProjectsViewsTest
