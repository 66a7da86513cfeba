/*
 * Supplies a pen, a filled dot and a star outline for pictures.
 */
#include "Controls/Views/PictureStrokes.h"

#include <QPainter>

namespace Plendra {

QPen PictureStrokes::line(const QColor& c, qreal width) {
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void PictureStrokes::dot(QPainter& p, const QColor& c, QPointF at, qreal r) {
    // The painter keeps this pen and brush afterwards, so a caller must set a pen before its next
    // stroke.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(at, r, r);
}

QPainterPath PictureStrokes::sparkle(QPointF c, qreal r) {
    // For r 10, the side from (0, -10) to (10, 0) is pulled towards (1, -1).
    const qreal k = r / 10;
    QPainterPath star(c + QPointF(0, -r));
    star.quadTo(c + QPointF(k, -k), c + QPointF(r, 0));
    star.quadTo(c + QPointF(k, k), c + QPointF(0, r));
    star.quadTo(c + QPointF(-k, k), c + QPointF(-r, 0));
    star.quadTo(c + QPointF(-k, -k), c + QPointF(0, -r));
    return star;
}

}  // namespace Plendra
