#pragma once

#include <QApplication>
#include <QHelpEvent>
#include <QString>
#include <QToolTip>
#include <QWidget>

// The tooltip a pointer resting on the middle of `w` shows (empty when none), as a
// designer reads it; it is hidden again.
inline QString shownToolTip(QWidget* w) {
    const QPoint middle = w->rect().center();
    QHelpEvent tip(QEvent::ToolTip, middle, w->mapToGlobal(middle));
    QApplication::sendEvent(w, &tip);
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return text;
}
