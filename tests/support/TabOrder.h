#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

namespace TabOrder {

// The object names of the widgets the Tab key takes the focus to, from `first` on, until the
// focus comes back to `first` or leaves `root`; at most `limit` presses. The window must be
// active.
inline std::vector<std::string> walk(QWidget* root, QWidget* first, int limit = 40) {
    first->setFocus(Qt::TabFocusReason);
    std::vector<std::string> names{first->objectName().toStdString()};
    for (int i = 0; i < limit; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused) break;
        QTest::keyClick(focused, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        if (!next || next == first || !root->isAncestorOf(next)) break;
        names.push_back(next->objectName().toStdString());
    }
    return names;
}

// Shows `root`'s window and makes it the active one, as the designer's click would.
inline bool activate(QWidget* root) {
    root->window()->show();
    root->window()->activateWindow();
    return QTest::qWaitForWindowActive(root->window());
}

}  // namespace TabOrder
