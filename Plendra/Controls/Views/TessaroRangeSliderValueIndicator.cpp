/*
 * Paints a bubble behind a text label. Its lowest 10 points are the pointer, a depth that both the
 * resizing and the painting subtract, so they have to change together.
 */
#include "Controls/Views/TessaroRangeSliderValueIndicator.h"

#include <QPainter>
#include <QPainterPath>

namespace Plendra {

TessaroRangeSliderValueIndicator::TessaroRangeSliderValueIndicator(QWidget* parent)
    : QWidget(parent), m_label(new QLabel(QStringLiteral("00.00.00"), this)) {
    // The areas beside the pointer stay unpainted, so what lies behind the bubble shows there.
    setAttribute(Qt::WA_TranslucentBackground);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    QFont font = m_label->font();
    font.setPixelSize(12);
    m_label->setFont(font);
    hide();
}

void TessaroRangeSliderValueIndicator::resizeEvent(QResizeEvent*) {
    // At 40 high the label gets 30, which centres the text in the box alone; below 10 it stops at
    // 0.
    m_label->setGeometry(0, 0, width(), std::max(0, height() - 10));
}

void TessaroRangeSliderValueIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(0, 0, w, h - 10), 5, 5);
    bubble.moveTo(w / 2 - 10, h - 10);
    bubble.lineTo(w / 2 + 10, h - 10);
    bubble.lineTo(w / 2, h);
    bubble.closeSubpath();
    bubble.setFillRule(Qt::WindingFill);
    p.fillPath(bubble, QColor::fromRgbF(0.2f, 0.2f, 0.2f));
}

}  // namespace Plendra
