/*
 * Paints a rounded panel with an optional border and casts a soft shadow again on each resize or
 * shadow setter. The panel takes its rectangle from the last resize, and subclasses can replace
 * its painting or decline the shadow.
 */
#include "Controls/Views/TessaroShadowView.h"

#include <QPainter>

#include "Controls/Views/SoftShadow.h"

namespace Plendra {

TessaroShadowView::TessaroShadowView(QWidget* parent) : QWidget(parent) {}

void TessaroShadowView::setShadowLayerFillColor(const QColor& c) {
    m_fill = c;
    update();
}

void TessaroShadowView::castShadow() {
    // For a subclass that clips, the shadow setters still store their values but cast nothing.
    if (clipsToBounds()) return;
    SoftShadow::cast(*this, {m_shadowColor, m_shadowRadius, m_shadowOpacity, m_offsetX, m_offsetY});
}

void TessaroShadowView::setShadowRadius(double v) {
    m_shadowRadius = v;
    castShadow();
    update();
}

void TessaroShadowView::setShadowOpacity(double v) {
    m_shadowOpacity = v;
    castShadow();
}

void TessaroShadowView::setShadowColor(const QColor& c) {
    m_shadowColor = c;
    castShadow();
}

void TessaroShadowView::setShadowOffsetX(double v) {
    m_offsetX = v;
    castShadow();
}

void TessaroShadowView::setShadowOffsetY(double v) {
    m_offsetY = v;
    castShadow();
}

void TessaroShadowView::resizeEvent(QResizeEvent*) {
    m_shadowPath = QRectF(rect());
    castShadow();
}

void TessaroShadowView::paintPanel(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(m_fill);
    p.drawRoundedRect(m_shadowPath, m_cornerRadius, m_cornerRadius);
}

void TessaroShadowView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintPanel(p);
    // Recorded while painting, so appliedBorderWidth() keeps the old width until the next paint.
    m_appliedBorder = m_borderWidth;
    if (m_borderWidth > 0) {
        p.setPen(QPen(m_borderColor, m_borderWidth));
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path: insetting a 4-wide border by 2 keeps its outer half inside
        // the view.
        const double h = m_borderWidth / 2;
        p.drawRoundedRect(QRectF(rect()).adjusted(h, h, -h, -h), m_cornerRadius, m_cornerRadius);
    }
}

}  // namespace Plendra
