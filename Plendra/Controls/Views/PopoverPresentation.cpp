/*
 * Wraps a widget in a popover beside an anchor, and later finds or shuts that popover from the
 * content alone.
 */
#include "Controls/Views/PopoverPresentation.h"

#include <QWidget>

#include "Presentation/Views/PopoverClose.h"
#include "Presentation/Views/PopoverWidget.h"

namespace Plendra {

PopoverWidget* presentPopover(QWidget* content, QWidget* anchor, QPoint pointInAnchor,
                              std::function<bool()> shouldDismiss, PopoverWidget::Corner corner) {
    // Parented to the anchor's window, which then owns the popover; without an anchor it has no
    // parent.
    auto* popover =
        new PopoverWidget(anchor ? anchor->window() : nullptr, std::move(shouldDismiss));
    popover->setContent(content);
    popover->showAt(anchor, pointInAnchor, corner);
    return popover;
}

PopoverWidget* popoverOf(const QWidget* content) {
    // Starts from the parent, so the content itself is not taken as its own popover.
    return content ? enclosingPopover(content->parentWidget()) : nullptr;
}

void dismissPopover(QWidget* content) {
    if (!content) return;
    if (auto* popover = popoverOf(content)) {
        popover->dismiss();
        return;
    }
    content->close();
}

}  // namespace Plendra
