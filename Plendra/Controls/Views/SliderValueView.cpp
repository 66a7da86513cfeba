/*
 * Draws the value bubble in two parts: paintEvent fills the rounded box, while the label and the
 * masked pointer are child widgets on top of it. setBubbleSize lays out both; the height it takes
 * is the box's alone, and the widget is made a quarter of the width taller.
 */
#include "Controls/Views/SliderValueView.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <cmath>

namespace Plendra {

SliderValueView::SliderValueView(QWidget* parent)
    : QWidget(parent), m_label(new QLabel(this)), m_arrow(new QWidget(this)) {
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setText(QStringLiteral("0"));
    m_label->setStyleSheet(QStringLiteral("color: white; background: black; font-weight: bold;"));
    QFont font = m_label->font();
    font.setPixelSize(10);
    m_label->setFont(font);
    m_arrow->setAttribute(Qt::WA_StyledBackground);
    m_arrow->setStyleSheet(QStringLiteral("background: black;"));
    // The arrow was made after the label and would otherwise lie over it.
    m_label->raise();
    hide();
}

void SliderValueView::setBubbleSize(double w, double h) {
    // Room below the box for the lower half of the diamond.
    resize(int(w), int(h + w * 0.25));
    m_label->setGeometry(int(0.15 * w), int(0.15 * h), int(0.7 * w), int(0.7 * h));
    // The turned square's corners lie half its diagonal from its centre, the box's bottom middle.
    const double d = w * 0.25 / 2 * std::sqrt(2.0);
    // For 40 × 30, d is about 7.07: the rectangle starts at (12, 22) with sides of 15, and the
    // diamond's centre inside it is (8, 8).
    const QRect box(int(std::floor(w / 2 - d)), int(std::floor(h - d)), int(std::ceil(2 * d)),
                    int(std::ceil(2 * d)));
    m_arrow->setGeometry(box);
    QPainterPath diamond;
    const QPointF c(w / 2 - box.x(), h - box.y());
    diamond.moveTo(c.x() - d, c.y());
    diamond.lineTo(c.x(), c.y() - d);
    diamond.lineTo(c.x() + d, c.y());
    diamond.lineTo(c.x(), c.y() + d);
    diamond.closeSubpath();
    m_arrow->setMask(QRegion(diamond.toFillPolygon().toPolygon()));
}

void SliderValueView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Takes off the quarter that setBubbleSize added: 40 × 40 gives a box 30 high.
    const double h = height() - width() * 0.25;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(0, 0, width(), h), m_cornerRadius, m_cornerRadius);
}

}  // namespace Plendra
