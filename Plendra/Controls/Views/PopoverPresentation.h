#pragma once

#include <QPoint>
#include <functional>

#include "Presentation/Views/PopoverWidget.h"

class QWidget;

namespace Plendra {

// Screens' popovers go through the shell's popover: shown beside a point of
// the anchor widget and shut when the user clicks elsewhere, when
// `shouldDismiss` (run then) answers true or is absent.
PopoverWidget* presentPopover(QWidget* content, QWidget* anchor, QPoint pointInAnchor,
                              std::function<bool()> shouldDismiss = {},
                              PopoverWidget::Corner corner = PopoverWidget::Corner::LeftMiddle);
// Shuts the popover holding `content` without asking its shouldDismiss; content
// shown on its own is closed.
void dismissPopover(QWidget* content);
// The popover holding `content`, or null.
PopoverWidget* popoverOf(const QWidget* content);

}  // namespace Plendra
