#pragma once

#include <QMessageBox>
#include <QWidget>
#include <memory>

#include "Presentation/Views/PopoverHold.h"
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

// The popover holding `content` stays open under an alert: the hold is in place before
// the alert shows, and lifts once `alert` is closed or gone.
inline std::shared_ptr<PopoverHold> holdPopoverOpen(QWidget* content) {
    return std::make_shared<PopoverHold>(enclosingPopover(content));
}

inline void releasePopoverWith(const std::shared_ptr<PopoverHold>& hold, QMessageBox* alert,
                               QObject* context) {
    if (!alert) {
        hold->release();
        return;
    }
    QObject::connect(alert, &QMessageBox::finished, context, [hold] { hold->release(); });
    QObject::connect(alert, &QObject::destroyed, context, [hold] { hold->release(); });
}

// The popover holding `content` steps aside while `alert`, opened over its content, shows.
inline void stepAsideUnder(QWidget* content, QWidget* alert) {
    if (auto* popover = enclosingPopover(content)) popover->stepAsideFor(alert);
}

}  // namespace Plendra
