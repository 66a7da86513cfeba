/*
 * Shows a blurred ring on an overlay that lets the mouse through. setRing takes the ring in the
 * parent's coordinates, bounds its values and fits the widget around it; paintEvent shifts the
 * ring back into the widget's own coordinates.
 */
#include "Controls/Views/SegmentGlowLayer.h"

#include <QGraphicsBlurEffect>
#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

namespace Plendra {

SegmentGlowLayer::SegmentGlowLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // setRing casts the effect to this type, so another kind must not replace it.
    setGraphicsEffect(new QGraphicsBlurEffect(this));
}

void SegmentGlowLayer::setRing(const QRectF& ring, double width, const QColor& colour,
                               double radius, double opacity) {
    m_ring = ring;
    m_width = std::isfinite(width) ? std::max(0.0, width) : 0;
    m_colour = colour;
    m_radius = std::isfinite(radius) ? std::clamp(radius, 0.0, 200.0) : 0;
    m_opacity = std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : 0;
    static_cast<QGraphicsBlurEffect*>(graphicsEffect())->setBlurRadius(m_radius);
    // Room for the ring's stroke and its blur on every side.
    const double margin = m_width / 2 + m_radius + 2;
    // A width of 4 and a radius of 30 make the margin 34, so a ring starting at x 100 gives a
    // widget starting at 66.
    setGeometry(ring.adjusted(-margin, -margin, margin, margin).toAlignedRect());
    update();
}

void SegmentGlowLayer::paintEvent(QPaintEvent*) {
    if (m_ring.isEmpty() || m_width <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRect(m_ring.translated(-QPointF(pos())));
    QPainterPathStroker stroker;
    stroker.setWidth(m_width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setMiterLimit(1);
    QColor c = m_colour;
    // The two opacities multiply: a half-transparent colour at opacity 0.5 is drawn at 0.25.
    c.setAlphaF(float(c.alphaF() * m_opacity));
    p.fillPath(stroker.createStroke(outline), c);
}

}  // namespace Plendra
