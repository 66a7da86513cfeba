/*
 * Paints the whole button itself, a grey rounded shape with a centred title, without calling
 * QPushButton's painting, so the style's pressed and focus looks do not appear.
 */
#include "Controls/Views/TessaroGroupButton.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace Plendra {

TessaroGroupButton::TessaroGroupButton(QWidget* parent) : QPushButton(parent) {
    setGeometry(0, 0, 60, 30);
}

void TessaroGroupButton::resizeEvent(QResizeEvent* e) {
    QPushButton::resizeEvent(e);
    m_appliedCorner = m_corner;
}

QString TessaroGroupButton::shownText() const {
    // Leaves 3 free on each side, so a width of 60 gives the text 54; below 6 the room stays 0.
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, width() - 6));
}

void TessaroGroupButton::paintEvent(QPaintEvent*) {
    m_appliedCorner = m_corner;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_corner, m_corner);
    p.setClipPath(shape);
    p.fillRect(rect(), QColor(226, 226, 226));
    p.setPen(QColor(87, 87, 87));
    p.drawText(rect(), Qt::AlignCenter, shownText());
}

}  // namespace Plendra
