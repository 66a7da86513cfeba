/*
 * Filters a window's resize and move events and turns a burst of them into one deferred callback.
 */
#include "Presentation/Views/AfterWindowChange.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace Plendra {

AfterWindowChange::AfterWindowChange(QWidget* window, QObject* owner, std::function<void()> placed)
    : QObject(owner), m_window(window), m_placed(std::move(placed)) {
    if (window) window->installEventFilter(this);
}

bool AfterWindowChange::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (watched == m_window && (type == QEvent::Resize || type == QEvent::Move) && !m_asked) {
        // Once the resize has been laid out, as the popovers are placed.
        m_asked = true;
        // `this` is the timer's context, so a pending call is dropped if the filter is destroyed
        // first.
        QTimer::singleShot(0, this, [this] {
            // Cleared before the callback, so a change made by the callback can ask for another
            // call.
            m_asked = false;
            if (m_placed) m_placed();
        });
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace Plendra
