#include "Controls/Views/TessaroLabel.h"

#include <QPainterPath>
#include <QRegion>

namespace Plendra {

TessaroLabel::TessaroLabel(QWidget* parent) : QLabel(parent) {}

void TessaroLabel::setCornerRadius(double r) {
    m_cornerRadius = r;
    update();
}

QColor TessaroLabel::shownTextColor() const { return palette().color(QPalette::WindowText); }

void TessaroLabel::layoutSubviews() {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, m_useLight ? m_lightColor : m_textColor);
    setPalette(p);
}

void TessaroLabel::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    layoutSubviews();
}

void TessaroLabel::applyRoundedCorners(int corners) {
    m_maskedCorners = corners;
    const QRectF r(rect());
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(r, corners ? 6 : 0, corners ? 6 : 0);
    const QSizeF c(6, 6);
    if (!(corners & 1)) path.addRect(QRectF(r.topLeft(), c));
    if (!(corners & 2)) path.addRect(QRectF(QPointF(r.right() - 6, r.top()), c));
    if (!(corners & 4)) path.addRect(QRectF(QPointF(r.left(), r.bottom() - 6), c));
    if (!(corners & 8)) path.addRect(QRectF(QPointF(r.right() - 6, r.bottom() - 6), c));
    // Wound, not odd-even: the squares that keep the unchosen corners lie over the rectangle
    // and must add to it, not cut it out (which took a piece of the text's first letter).
    QRegion region(path.toFillPolygon().toPolygon(), Qt::WindingFill);
    // The corner radius rounds all four corners as well.
    if (m_cornerRadius > 0) {
        QPainterPath rounded;
        rounded.addRoundedRect(r, m_cornerRadius, m_cornerRadius);
        region &= QRegion(rounded.toFillPolygon().toPolygon());
    }
    if (region != mask()) setMask(region);
}

void TessaroLabel::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    applyRoundedCorners((m_topLeft ? 1 : 0) | (m_topRight ? 2 : 0) | (m_bottomLeft ? 4 : 0) |
                        (m_bottomRight ? 8 : 0));
}

}  // namespace Plendra
