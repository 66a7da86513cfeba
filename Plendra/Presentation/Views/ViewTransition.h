#pragma once

#include <QEasingCurve>
#include <functional>

class QPropertyAnimation;
class QWidget;

namespace Plendra {

// Runs `step`, which moves `view`, as an animated move: the view is put back where it was and
// glides to where the step left it. A transition still running on the view is cut where it
// is, so the next one starts from there. Without a view the step runs at once.
struct ViewTransition {
    static constexpr int kKeyboardMs = 200;
    static void run(QWidget* view, int milliseconds, QEasingCurve curve,
                    const std::function<void()>& step);
    // The transition running on the view, if any.
    static QPropertyAnimation* running(const QWidget* view);
};

}  // namespace Plendra
