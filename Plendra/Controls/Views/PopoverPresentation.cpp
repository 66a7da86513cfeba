#include "Controls/Views/PopoverPresentation.h"

#include <QWidget>

#include "Presentation/Views/PopoverClose.h"
#include "Presentation/Views/PopoverWidget.h"

namespace Plendra {

PopoverWidget* presentPopover(QWidget* content, QWidget* anchor, QPoint pointInAnchor,
                              std::function<bool()> shouldDismiss) {
    auto* popover = new PopoverWidget(anchor ? anchor->window() : nullptr);
    popover->setContent(content);
    // Content may have set its own when it joined the popover.
    if (shouldDismiss) popover->shouldDismiss = std::move(shouldDismiss);
    popover->showAt(anchor ? anchor->mapToGlobal(pointInAnchor) : pointInAnchor);
    return popover;
}

PopoverWidget* popoverOf(const QWidget* content) {
    return content ? enclosingPopover(content->parentWidget()) : nullptr;
}

void dismissPopover(QWidget* content) {
    if (!content) return;
    if (auto* popover = popoverOf(content)) {
        popover->shouldDismiss = nullptr;
        popover->close();
        return;
    }
    content->close();
}

}  // namespace Plendra
