#pragma once

#include <QWidget>

#include "Shell/Views/PopoverWidget.h"

namespace Plendra {

inline PopoverWidget* enclosingPopover(QWidget* content) {
    for (QWidget* w = content; w; w = w->parentWidget())
        if (auto* popover = qobject_cast<PopoverWidget*>(w)) return popover;
    return nullptr;
}

// A popover's content closes the popup that holds it, or itself when shown alone.
inline void closeEnclosingPopover(QWidget* content) {
    if (auto* popover = enclosingPopover(content))
        popover->close();
    else
        content->close();
}

}  // namespace Plendra
