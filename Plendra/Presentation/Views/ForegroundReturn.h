#pragma once

#include <QObject>
#include <functional>

namespace Plendra {

// The app's return to the front: a state out of Hidden or Suspended, told once, whether the way
// back passes Inactive (an unhidden desktop app, a phone) or not. A window that only takes the
// focus again, out of Inactive, has not been away and is not told.
class ForegroundReturn : public QObject {
public:
    ForegroundReturn(QObject* parent, std::function<void()> returned);
    // What the application's state changes are fed through.
    void stateChanged(Qt::ApplicationState state);

private:
    std::function<void()> m_returned;
    bool m_away = false;
};

}  // namespace Plendra
