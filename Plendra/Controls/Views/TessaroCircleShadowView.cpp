/*
 * Clips with a corner radius of half the current width, so a square widget is filled as a full
 * disc.
 */
#include "Controls/Views/TessaroCircleShadowView.h"

#include <QPainter>
#include <QPainterPath>

namespace Plendra {

void TessaroCircleShadowView::paintPanel(QPainter& p) {
    const double r = width() / 2.0;
    QPainterPath disc;
    disc.addRoundedRect(QRectF(rect()), r, r);
    p.setClipPath(disc);
    p.fillRect(rect(), m_fill);
}

}  // namespace Plendra
