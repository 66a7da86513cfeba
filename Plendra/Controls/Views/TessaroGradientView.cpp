/*
 * Keeps a colour list and the flat components and locations derived from it, and paints them as a
 * horizontal gradient clipped to rounded corners. Painting only reads the derived values, so they
 * are remade whenever the colours are set.
 */
#include "Controls/Views/TessaroGradientView.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "HardwareLink/Views/AreaColorDot.h"

namespace Plendra {

TessaroGradientView::TessaroGradientView(QWidget* parent) : QWidget(parent) {}

void TessaroGradientView::setGradientColors(std::vector<RgbaColor> colors) {
    m_stops.gradientColors = std::move(colors);
    updateGradientColors();
}

void TessaroGradientView::updateGradientColors() {
    // Passes a copy, so gradientColors still returns the list as it was set.
    m_stops.setColors(std::vector<RgbaColor>(m_stops.gradientColors));
    update();
}

void TessaroGradientView::paintEvent(QPaintEvent*) {
    if (!m_stops.drawable()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    p.setClipPath(clip);
    QLinearGradient g(0, height() * 0.5, width(), height() * 0.5);
    const auto& c = m_stops.gradColorComponents;
    // Four components make one stop, so stop 1 reads c[4] to c[7]; a stop without all four is
    // skipped.
    for (size_t i = 0; i < m_stops.gradLocations.size() && 4 * i + 3 < c.size(); ++i)
        g.setColorAt(m_stops.gradLocations[i],
                     AreaColorDot::toQColor({c[4 * i], c[4 * i + 1], c[4 * i + 2], c[4 * i + 3]}));
    g.setSpread(QGradient::PadSpread);
    p.fillRect(rect(), g);
}

}  // namespace Plendra
