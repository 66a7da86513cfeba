#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

namespace TabOrder {

// The object names of the widgets the Tab key takes the focus to, from `first` on, until the
// focus comes back to one it had or leaves `root`; at most `limit` presses. The window must be
// active.
inline std::vector<std::string> walk(QWidget* root, QWidget* first, int limit = 40) {
    first->setFocus(Qt::TabFocusReason);
    std::vector<std::string> names{first->objectName().toStdString()};
    std::vector<QWidget*> seen{first};
    for (int i = 0; i < limit; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused) break;
        QTest::keyClick(focused, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        if (!next || std::find(seen.begin(), seen.end(), next) != seen.end() ||
            !root->isAncestorOf(next))
            break;
        seen.push_back(next);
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
