#pragma once

#include <QWidget>

#include "Shell/Views/PopoverWidget.h"

namespace Plendra {

// A popover's content closes the popup that holds it, or itself when shown alone.
inline void closeEnclosingPopover(QWidget* content) {
    for (QWidget* w = content; w; w = w->parentWidget())
        if (auto* popover = qobject_cast<PopoverWidget*>(w)) {
            popover->close();
            return;
        }
    content->close();
}

}  // namespace Plendra
