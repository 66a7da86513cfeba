/*
 * Tests taps against the widget's bounds instead of the style's indicator and label.
 */
#include "Presentation/Views/TouchAreaCheckBox.h"

namespace Plendra {

bool TouchAreaCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

}  // namespace Plendra
