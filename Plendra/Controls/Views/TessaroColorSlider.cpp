#include "Controls/Views/TessaroColorSlider.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "Controls/ColorSliderScale.h"
#include "HardwareLink/Views/AreaColorDot.h"

namespace Plendra {

TessaroColorSlider::TessaroColorSlider(QWidget* parent) : QWidget(parent) {}

void TessaroColorSlider::setIsVertical(bool v) {
    m_vertical = v;
    if (v) m_turned = true;
    update();
}

void TessaroColorSlider::setTrackWidth(double v) {
    m_trackWidth = v;
    update();
}

void TessaroColorSlider::setThumbSize(double v) {
    m_thumbSize = v;
    update();
}

void TessaroColorSlider::setColor(const QColor& c) {
    m_color = c;
    update();
}

void TessaroColorSlider::setValue(double v) {
    m_value = std::clamp(v, ColorSliderScale::minimum, ColorSliderScale::maximum);
    update();
}

double TessaroColorSlider::length() const { return m_turned ? height() : width(); }

double TessaroColorSlider::valueAt(QPointF p) const {
    const double along = m_turned ? height() - p.y() : p.x();
    const double usable = length() - m_thumbSize;
    const double share = usable > 0 ? (along - m_thumbSize / 2) / usable : 0;
    return ColorSliderScale::minimum +
           std::clamp(share, 0.0, 1.0) * (ColorSliderScale::maximum - ColorSliderScale::minimum);
}

void TessaroColorSlider::colorForValue() {
    m_color = AreaColorDot::toQColor(ColorSliderScale::colorForValue(m_value));
    update();
    if (delegate) delegate->colorSliderDidChangeColor(m_color);
}

void TessaroColorSlider::mousePressEvent(QMouseEvent* e) {
    m_value = valueAt(e->position());
    colorForValue();
}

void TessaroColorSlider::mouseMoveEvent(QMouseEvent* e) {
    m_value = valueAt(e->position());
    colorForValue();
}

void TessaroColorSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_turned) {
        p.translate(0, height());
        p.rotate(-90);
    }
    const double len = length();
    const double cross = m_turned ? width() : height();
    const double l = len - 4;
    QLinearGradient g(2, 0, 2 + l, 0);
    const QColor stops[] = {QColor(255, 165, 0), Qt::yellow,  Qt::green, Qt::cyan, Qt::blue,
                            QColor(128, 0, 128), Qt::magenta, Qt::red,   Qt::white};
    for (int i = 0; i < 9; ++i) g.setColorAt(i / 8.0, stops[i]);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, cross / 2 - m_trackWidth / 2, l, m_trackWidth), m_trackWidth / 2,
                      m_trackWidth / 2);
    const double share = (m_value - ColorSliderScale::minimum) /
                         (ColorSliderScale::maximum - ColorSliderScale::minimum);
    const QPointF c(m_thumbSize / 2 + share * (len - m_thumbSize), cross / 2);
    p.setBrush(m_color);
    p.setPen(QPen(Qt::white, 3));
    p.drawEllipse(c, m_thumbSize / 2 - 3, m_thumbSize / 2 - 3);
}

}  // namespace Plendra
