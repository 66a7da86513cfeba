/*
 * Draws evenly spaced dashed lines over the whole widget with QPainter. paintEvent asks
 * segmentsAcross how many gaps and dashes fit along a line, then walks them in turn, starting with
 * a gap. The line counts and part lengths are public fields read at each paint, so a change shows
 * only once the widget is repainted.
 */
#include "Canvas/Views/GridLineView.h"

#include <QPainter>
#include <cmath>

namespace Plendra {

GridLineView::GridLineView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

int GridLineView::segmentsAcross(double length) const {
    // A gap and a dash count as two segments, so one segment is half the pair: (2 + 7) * 0.5 =
    // 4.5, and a length of 300 gives 66.
    const double part = (widthOfLineParts + gapBetweenLineParts) * 0.5;
    // Written as negated comparisons so that NaN also gives 0.
    if (!(part > 0) || !(length > 0)) return 0;
    // Capped while still a double: a tiny part would otherwise give a quotient too large for int.
    return int(std::min(length / part, 1e5));
}

void GridLineView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double W = width(), H = height();
    p.setPen(QPen(QColor(33, 33, 33, 51), 2));
    auto line = [&](bool vertical, int j, int count, int segments) {
        // Count lines cut the side into count + 1 equal strips: two lines across 300 stand at 100
        // and 200.
        const double at = (vertical ? W : H) / (count + 1) * j;
        double pos = 0;
        for (int k = 1; k <= segments; ++k) {
            const double length = k % 2 ? gapBetweenLineParts : widthOfLineParts;
            if (k % 2 == 0) {
                if (vertical)
                    p.drawLine(QPointF(at, pos), QPointF(at, pos + length));
                else
                    p.drawLine(QPointF(pos, at), QPointF(pos + length, at));
            }
            pos += length;
        }
    };
    for (int j = 1; j <= numberOfVerticalLines; ++j)
        line(true, j, numberOfVerticalLines, segmentsAcross(H));
    for (int j = 1; j <= numberOfHorizontalLines; ++j)
        line(false, j, numberOfHorizontalLines, segmentsAcross(W));
}

}  // namespace Plendra
