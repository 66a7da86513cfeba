#include "HardwareLink/Views/AreaColorDot.h"

#include <QPainter>
#include <algorithm>

namespace Plendra {

AreaColorDot::AreaColorDot(QWidget* parent) : QWidget(parent) {
    setMinimumSize(12, 12);
    setAttribute(Qt::WA_TranslucentBackground);
}

QColor AreaColorDot::toQColor(const RgbaColor& c) {
    auto part = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return QColor::fromRgbF(float(part(c.red)), float(part(c.green)), float(part(c.blue)),
                            float(part(c.alpha)));
}

void AreaColorDot::setFillColor(const RgbaColor& colour) {
    m_fill = toQColor(colour);
    update();
}

void AreaColorDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(width(), height()) - 2;
    const QRectF dot((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(dot.translated(0, 1));
    p.setBrush(m_fill);
    p.drawEllipse(dot);
}

}  // namespace Plendra
