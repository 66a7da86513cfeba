#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace Plendra {

// Calls its callback once after `window` has been resized, turned or moved, when the change
// has been laid out: several changes before that make one call.
class AfterWindowChange : public QObject {
public:
    // Watches `window` for the life of `owner`, which `placed` may use.
    AfterWindowChange(QWidget* window, QObject* owner, std::function<void()> placed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QObject* m_window;  // only compared, never used
    std::function<void()> m_placed;
    bool m_asked = false;
};

}  // namespace Plendra
