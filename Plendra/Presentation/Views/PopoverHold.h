#pragma once

#include <QPointer>

#include "Presentation/Views/PopoverWidget.h"

namespace Plendra {

// Keeps a popover open while an alert over its content shows: raised when made, lowered once,
// by release() or when it goes. The popover may go first.
class PopoverHold {
public:
    explicit PopoverHold(PopoverWidget* popover);
    ~PopoverHold();
    PopoverHold(const PopoverHold&) = delete;
    PopoverHold& operator=(const PopoverHold&) = delete;
    void release();

private:
    QPointer<PopoverWidget> m_popover;
};

}  // namespace Plendra
