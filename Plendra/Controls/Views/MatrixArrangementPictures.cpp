/*
 * Draws a small picture of each matrix arrangement by asking the arrangement code for its cell
 * order and tracing that path over a faint grid. The same walk serves all the pictures, and a
 * template turns it into one function per type for the table of names. Because the path comes from
 * the order effects use, picture and behaviour stay in step.
 */
#include "Controls/Views/MatrixArrangementPictures.h"

#include <QPainter>
#include <array>
#include <cmath>

#include "Controls/Views/PictureStrokes.h"
#include "Ground/MatrixArrangementType.h"

namespace Plendra {

namespace {

using S = PictureStrokes;
using T = MatrixArrangementType;

constexpr int kRows = 3, kColumns = 4;

// Cells are numbered row by row from the top left, 5 units apart: cell 6 is column 2 of row 1, at
// (14.5, 12).
QPointF centre(size_t cell) {
    return {4.5 + 5.0 * double(cell % kColumns), 7.0 + 5.0 * double(cell / kColumns)};
}

void walk(QPainter& p, const QColor& c, T type) {
    const auto order = MatrixArrangements::effectOrder(type, kRows, kColumns);
    // The arrow needs a last step, and the index size - 2 would wrap around on a shorter order.
    if (order.size() < 2) return;
    QColor faint = c;
    faint.setAlphaF(0.2f);
    p.setPen(Qt::NoPen);
    p.setBrush(faint);
    for (size_t cell = 0; cell < size_t(kRows * kColumns); ++cell)
        p.drawRect(QRectF(centre(cell) - QPointF(2, 2), QSizeF(4, 4)));
    // Steps to a neighbour are solid; the jumps back to a line's start are dashed.
    QPen step = S::line(c, 1.6);
    QColor pale = c;
    pale.setAlphaF(0.45f);
    QPen jump = S::line(pale, 0.8);
    jump.setDashPattern({1.5, 2.5});
    for (size_t i = 1; i < order.size(); ++i) {
        const QPointF a = centre(order[i - 1]), b = centre(order[i]);
        // Neighbours are 5 apart and diagonal cells about 7.1, so 5.5 separates a step from a
        // jump.
        p.setPen(QLineF(a, b).length() > 5.5 ? jump : step);
        p.drawLine(a, b);
    }
    S::dot(p, c, centre(order.front()), 2.2);
    // The arrow at the last cell, along the last step.
    const QPointF end = centre(order.back());
    const QLineF last(centre(order[order.size() - 2]), end);
    const double a = std::atan2(last.dy(), last.dx());
    // Gives a point 3.2 behind the tip, turned off the line by the given radians. For a last step
    // to the right, 0.6 and -0.6 give points 2.64 back and 1.81 to either side.
    auto back = [&](double turn) {
        return end - QPointF(3.2 * std::cos(a + turn), 3.2 * std::sin(a + turn));
    };
    p.setPen(S::line(c, 1.6));
    p.drawPolyline(QPolygonF({back(0.6), end, back(-0.6)}));
}

// The type is a template argument so that each case becomes a plain function the constant table
// can hold.
template <T type>
void draw(QPainter& p, const QColor& c) {
    walk(p, c, type);
}

// Row r is the case at place r, whose stored code is r + 1.
constexpr std::array pictures{
    AppPictures::Named{"matrix1", draw<T::RIGHT_DOWN>},
    AppPictures::Named{"matrix2", draw<T::LEFT_DOWN>},
    AppPictures::Named{"matrix3", draw<T::RIGHT_UP>},
    AppPictures::Named{"matrix4", draw<T::LEFT_UP>},
    AppPictures::Named{"matrix5", draw<T::RIGHT_DOWN_ALT>},
    AppPictures::Named{"matrix6", draw<T::LEFT_DOWN_ALT>},
    AppPictures::Named{"matrix7", draw<T::RIGHT_UP_ALT>},
    AppPictures::Named{"matrix8", draw<T::LEFT_UP_ALT>},
    AppPictures::Named{"matrix9", draw<T::DOWN_RIGHT>},
    AppPictures::Named{"matrix10", draw<T::DOWN_LEFT>},
    AppPictures::Named{"matrix11", draw<T::UP_RIGHT>},
    AppPictures::Named{"matrix12", draw<T::UP_LEFT>},
    AppPictures::Named{"matrix13", draw<T::DOWN_RIGHT_ALT>},
    AppPictures::Named{"matrix14", draw<T::DOWN_LEFT_ALT>},
    AppPictures::Named{"matrix15", draw<T::UP_RIGHT_ALT>},
    AppPictures::Named{"matrix16", draw<T::UP_LEFT_ALT>},
};
// Stops the build when an arrangement is added without a picture; it checks the count, not the
// order of the rows.
static_assert(pictures.size() == MatrixArrangements::kCount);

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const AppPictures::Named> MatrixArrangementPictures::all() { return pictures; }

}  // namespace Plendra
