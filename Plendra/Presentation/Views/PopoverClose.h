#pragma once

#include <QMessageBox>
#include <QWidget>
#include <memory>

#include "Presentation/Views/PopoverWidget.h"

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

// The popover holding `content` stays open under an alert: the guard is in place before
// the alert shows, and lifts once `alert` is closed or gone.
inline std::shared_ptr<bool> holdPopoverOpen(QWidget* content) {
    auto alertOpen = std::make_shared<bool>(true);
    if (auto* popover = enclosingPopover(content)) {
        popover->shouldDismiss = [alertOpen, before = popover->shouldDismiss] {
            if (*alertOpen) return false;
            return before ? before() : true;
        };
    }
    return alertOpen;
}

inline void releasePopoverWith(const std::shared_ptr<bool>& hold, QMessageBox* alert,
                               QObject* context) {
    if (!alert) {
        *hold = false;
        return;
    }
    QObject::connect(alert, &QMessageBox::finished, context, [hold] { *hold = false; });
    QObject::connect(alert, &QObject::destroyed, context, [hold] { *hold = false; });
}

}  // namespace Plendra
