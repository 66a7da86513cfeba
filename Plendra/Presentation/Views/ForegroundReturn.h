#pragma once

#include <QObject>
#include <functional>

namespace Plendra {

// The app's return to the front, told once each time. The app is away while the application is
// Hidden or Suspended, or while every window of it is minimized (a desktop that has no such
// states); the way back may pass Inactive. A window that only takes the focus again, out of
// Inactive, has not been away and is not told.
class ForegroundReturn : public QObject {
public:
    ForegroundReturn(QObject* parent, std::function<void()> returned);
    // What the application's state changes are fed through.
    void stateChanged(Qt::ApplicationState state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool everyWindowMinimized();
    void update();

    std::function<void()> m_returned;
    bool m_stateAway = false;
    bool m_windowsAway = false;
    bool m_away = false;
};

}  // namespace Plendra
