/*
 * Replaces the style-dependent hit test of QPushButton with a plain bounds check.
 */
#include "Presentation/Views/TouchAreaButton.h"

namespace Plendra {

bool TouchAreaButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

}  // namespace Plendra
