#pragma once

class QEvent;

namespace Plendra {

// Events after which a press on a widget gets no release: the widget is hidden, or a modal
// window now takes the mouse. A drag under way ends on them.
class ReleaseLost {
public:
    static bool by(const QEvent& event);
};

}  // namespace Plendra
