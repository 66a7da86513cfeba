/*
 * Paints the time ruler from the divisions held by a TimelineAxisScale that it refers to but does
 * not own. A resize passes the new width to the scale, and painting then draws the divisions it
 * returns.
 */
#include "Timeline/Views/TessaroTimelineAxis.h"

#include <QPainter>
#include <algorithm>

#include "Ground/DurationFormat.h"

namespace Plendra {

TessaroTimelineAxis::TessaroTimelineAxis(TimelineAxisScale& scale, QWidget* parent)
    : QWidget(parent), m_scale(scale) {
    setFixedHeight(axisHeight);
}

void TessaroTimelineAxis::resizeEvent(QResizeEvent*) { m_scale.updateScale(width()); }

void TessaroTimelineAxis::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(51, 51, 51));
    for (const auto& d : m_scale.divisions()) {
        QColor c = Qt::white;
        if (!d.fully) c.setAlphaF(float(std::clamp(m_scale.partialAlpha, 0.0, 1.0)));
        p.setPen(c);
        // With the fixed height of 36, a tick runs from y 28 to 36 and a label's baseline lies at
        // 24, just above it.
        p.drawLine(QPointF(d.x, height() - 8), QPointF(d.x, height()));
        if (d.labelled)
            p.drawText(QPointF(d.x + 2, height() - 12),
                       QString::fromStdString(formatDuration(d.time)));
    }
}

}  // namespace Plendra
