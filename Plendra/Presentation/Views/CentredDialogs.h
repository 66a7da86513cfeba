#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace Plendra {

// Keeps the alerts and questions shown over a window centred on it as it is resized, moved
// or turned: left where they opened they would stand off the window's middle, or outside it.
class CentredDialogs : public QObject {
public:
    // Watches `window` for its life.
    explicit CentredDialogs(QWidget* window);
    // Centres every dialog shown over the window (one opened from a popover in it too).
    void placeAll() const;

private:
    QPointer<QWidget> m_window;
};

}  // namespace Plendra
