#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace QtTest {

// A left-button drag inside a widget as the window system delivers it: the press to the
// deepest widget under the pointer, which keeps the moves and the release (the grab).
class Drag {
public:
    Drag(QWidget* area, QPoint at) : m_area(area) {
        m_target = area->childAt(at);
        if (!m_target) m_target = area;
        send(QEvent::MouseButtonPress, at);
    }
    void moveTo(QPoint at) { send(QEvent::MouseMove, at); }
    void release(QPoint at) { send(QEvent::MouseButtonRelease, at); }
    QWidget* target() const { return m_target; }

private:
    void send(QEvent::Type type, QPoint at) {
        if (!m_target || !m_area) return;
        const QPoint local = m_target->mapFrom(m_area, at);
        QMouseEvent event(type, local, m_target->mapToGlobal(local), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(m_target, &event);
    }
    QPointer<QWidget> m_area;
    QPointer<QWidget> m_target;
};

}  // namespace QtTest
