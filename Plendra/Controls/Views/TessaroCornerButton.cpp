/*
 * Turns the corner flags into a bit mask before each paint; top left plus bottom right gives 9.
 */
#include "Controls/Views/TessaroCornerButton.h"

namespace Plendra {

void TessaroCornerButton::paintEvent(QPaintEvent* e) {
    const int corners = (m_topLeft ? 1 : 0) | (m_topRight ? 2 : 0) | (m_bottomLeft ? 4 : 0) |
                        (m_bottomRight ? 8 : 0);
    if (corners != 0) applyRoundedCorners(corners);
    TessaroButton::paintEvent(e);
}

}  // namespace Plendra
