/*
 * Paints a ring and an arc over it from the public fields, which are read only when a paint
 * happens. Setting a field repaints nothing by itself; one of the layer methods has to follow, as
 * each calls update().
 */
#include "HardwareLink/Views/TessaroCircularProgressBar.h"

#include <QPainter>
#include <cmath>

namespace Plendra {

TessaroCircularProgressBar::TessaroCircularProgressBar(QWidget* parent) : QWidget(parent) {
    setMinimumSize(120, 120);
}

CircularProgressGeometry TessaroCircularProgressBar::geometryNow() const {
    return CircularProgressGeometry::of(width(), height(), lineWidth, value, maxValue);
}

// Qt merges pending updates, so clearing both layers and turning them on again in one go leads to
// a single paint without an empty frame between.
void TessaroCircularProgressBar::removeLayers() {
    m_background = m_progress = false;
    update();
}

void TessaroCircularProgressBar::drawBackgroundBar() {
    m_background = true;
    update();
}

void TessaroCircularProgressBar::drawProgressBar() {
    m_progress = true;
    update();
}

void TessaroCircularProgressBar::paintEvent(QPaintEvent*) {
    if (!m_background && !m_progress) return;
    const auto g = geometryNow();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    const QRectF circle(g.centerX - g.radius, g.centerY - g.radius, 2 * g.radius, 2 * g.radius);
    if (m_background) {
        p.setPen(QPen(backgroundBarColor, g.stroke, Qt::SolidLine, Qt::FlatCap));
        p.drawEllipse(circle);
    }
    if (m_progress && g.spanDegrees > 0) {
        p.setPen(QPen(progressBarColor, g.stroke, Qt::SolidLine, Qt::FlatCap));
        // Qt counts angles anticlockwise in sixteenths: the top is 90, clockwise negative.
        p.drawArc(circle, int(std::lround(-g.startDegrees * 16)),
                  int(std::lround(-g.spanDegrees * 16)));
    }
}

}  // namespace Plendra
