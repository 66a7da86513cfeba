#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QTableView>

#include "Reorderkit/DragableHelper.h"

namespace QtTest {

// A left-button event on a table as the window system delivers it: to the widget
// under the pointer (a row's cell widget, else the viewport), which passes it on.
inline void mouseOnTable(QTableView* table, QEvent::Type type, QPoint at) {
    QWidget* target = table->viewport()->childAt(at);
    if (!target) target = table->viewport();
    const QPoint local = target->mapFrom(table->viewport(), at);
    QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Whether a press held on a row has begun its drag: the row's snapshot is lifted.
inline bool dragBegun(const QTableView* table) {
    const auto* helper = Reorderkit::DragableHelper::of(table);
    return helper && helper->floatShown();
}

}  // namespace QtTest
