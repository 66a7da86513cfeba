#include "Presentation/Views/ForegroundReturn.h"

#include <QGuiApplication>
#include <utility>

namespace Plendra {

ForegroundReturn::ForegroundReturn(QObject* parent, std::function<void()> returned)
    : QObject(parent), m_returned(std::move(returned)) {
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &ForegroundReturn::stateChanged);
}

void ForegroundReturn::stateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended) {
        m_away = true;
        return;
    }
    if (!std::exchange(m_away, false)) return;
    if (m_returned) m_returned();
}

}  // namespace Plendra
