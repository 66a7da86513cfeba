#include "Controls/Views/SliderValueView.h"

#include <QPainter>
#include <QPainterPath>

namespace Plendra {

SliderValueView::SliderValueView(QWidget* parent) : QWidget(parent), m_label(new QLabel(this)) {
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setText(QStringLiteral("0"));
    m_label->setStyleSheet(QStringLiteral("color: white; background: black; font-weight: bold;"));
    QFont font = m_label->font();
    font.setPixelSize(10);
    m_label->setFont(font);
    hide();
}

void SliderValueView::setBubbleSize(double w, double h) {
    // Room below the box for the lower half of the diamond.
    resize(int(w), int(h + w * 0.25));
    m_label->setGeometry(int(0.15 * w), int(0.15 * h), int(0.7 * w), int(0.7 * h));
}

void SliderValueView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height() - w * 0.25;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(0, 0, w, h), m_cornerRadius, m_cornerRadius);
    const double d = w * 0.25 / 2 * 1.41421356;
    QPainterPath diamond;
    diamond.moveTo(w / 2 - d, h);
    diamond.lineTo(w / 2, h - d);
    diamond.lineTo(w / 2 + d, h);
    diamond.lineTo(w / 2, h + d);
    diamond.closeSubpath();
    p.drawPath(diamond);
}

}  // namespace Plendra
