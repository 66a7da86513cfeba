/*
 * Merges two signs of being away, the application's state and its minimized windows, into one flag
 * and calls back when that flag falls. Both stateChanged() and the event filter store their sign
 * and then let update() compare old and new.
 */
#include "Presentation/Views/ForegroundReturn.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <utility>

namespace Plendra {

ForegroundReturn::ForegroundReturn(QObject* parent, std::function<void()> returned)
    : QObject(parent), m_returned(std::move(returned)) {
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &ForegroundReturn::stateChanged);
    qApp->installEventFilter(this);
}

void ForegroundReturn::stateChanged(Qt::ApplicationState state) {
    m_stateAway = state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended;
    update();
}

bool ForegroundReturn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
        m_windowsAway = everyWindowMinimized();
        update();
    }
    // The filter sits on the whole application, so it only looks on and lets each event through.
    return false;
}

// Popups and tool windows go with their window; only windows of their own count.
bool ForegroundReturn::everyWindowMinimized() {
    // Stays false when no window counts, so an application with nothing visible is not taken for
    // minimized.
    bool any = false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (!window->isVisible() || (type != Qt::Window && type != Qt::Dialog)) continue;
        if (!window->isMinimized()) return false;
        any = true;
    }
    return any;
}

void ForegroundReturn::update() {
    const bool away = m_stateAway || m_windowsAway;
    // Stores the new flag before the callback runs and tests the old one. If the state turns
    // active while all windows are still minimized, the flag stays true and nothing is told.
    if (std::exchange(m_away, away) && !away && m_returned) m_returned();
}

}  // namespace Plendra
