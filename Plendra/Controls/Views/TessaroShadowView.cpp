#include "Controls/Views/TessaroShadowView.h"

#include <QPainter>

namespace Plendra {

TessaroShadowView::TessaroShadowView(QWidget* parent) : QWidget(parent) {}

void TessaroShadowView::setShadowLayerFillColor(const QColor& c) {
    m_fill = c;
    update();
}

void TessaroShadowView::resizeEvent(QResizeEvent*) { m_shadowPath = QRectF(rect()); }

void TessaroShadowView::paintPanel(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(m_fill);
    p.drawRoundedRect(m_shadowPath, m_cornerRadius, m_cornerRadius);
}

void TessaroShadowView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintPanel(p);
    m_appliedBorder = m_borderWidth;
    if (m_borderWidth > 0) {
        p.setPen(QPen(m_borderColor, m_borderWidth));
        p.setBrush(Qt::NoBrush);
        const double h = m_borderWidth / 2;
        p.drawRoundedRect(QRectF(rect()).adjusted(h, h, -h, -h), m_cornerRadius, m_cornerRadius);
    }
}

}  // namespace Plendra
