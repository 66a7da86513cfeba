/*
 * Moves the selected fixture views into a circle, an evenly spaced line or onto a shared x or y.
 * Each arrangement reads the mean centre before it moves a view, and does nothing when no view is
 * selected. The circle and the lines follow the order of selection. The lines also need
 * currentZoom set beforehand, because their gap grows with it.
 */
#include "Canvas/FixturePatternViewModel.h"

#include <algorithm>
#include <cmath>

#include "Ground/MathsHelper.h"
#include "Stage/FixtureSnapGridView.h"
#include "Stage/FixtureValuesHelper.h"

namespace Plendra {

namespace {

// Divides by the number of views, so callers return on an empty selection first.
CanvasPoint meanCentre(const FixtureValuesHelper::Views& views) {
    CanvasPoint sum;
    for (const auto& v : views) {
        sum.x += v->center().x;
        sum.y += v->center().y;
    }
    const double n = double(views.size());
    return {sum.x / n, sum.y / n};
}

}  // namespace

void FixturePatternViewModel::arrangeFixturesInACircle() {
    const auto views = FixtureValuesHelper::selectedFixtureViewsInSelectionOrder(m_model);
    if (views.empty()) return;
    const double n = double(views.size());
    double mean = 0, largest = 0;
    for (const auto& v : views) {
        mean += v->frame().width;
        largest = std::max(largest, std::trunc(v->frame().width));
    }
    mean /= n;
    // The radius grows with the count and the widths: four views 40 wide give (40 * 1 + 40 * 4) *
    // 0.25 = 50.
    const double radius = (largest * (0.5 * n - 1) + mean * n) * 0.25;
    const CanvasPoint c = meanCentre(views);
    // Walked from the last selected: it stands at one step, the first at the top.
    for (size_t k = 1; k <= views.size(); ++k) {
        MathsHelper::pointOnCircle(double(k) * 360.0 / n, radius, c.x, c.y);
        views[views.size() - k]->setCenter({circlePoint.x, circlePoint.y});
    }
}

void FixturePatternViewModel::arrangeFixturesInAHorizontalLine() { arrangeInLine(true); }
void FixturePatternViewModel::arrangeFixturesInAVerticalLine() { arrangeInLine(false); }

void FixturePatternViewModel::arrangeInLine(bool horizontal) {
    const auto views = FixtureValuesHelper::selectedFixtureViewsInSelectionOrder(m_model);
    if (views.empty()) return;
    const CanvasPoint mean = meanCentre(views);
    auto along = [horizontal](const CanvasRect& r) { return horizontal ? r.width : r.height; };
    auto start = [horizontal](const CanvasRect& r) { return horizontal ? r.x : r.y; };
    const auto firstCells = views.front()->effectViews();
    const double firstLength = firstCells.empty() ? 0 : along(firstCells.front()->frame());
    // Views as long as the first cell end up two zoomed grid units apart, centre to centre. If
    // those units make 100 and the cell is 40, the gap is 60; a longer cell makes it negative.
    const double gap = 2 * FixtureSnapGridView::baseGridUnit * currentZoom - firstLength;
    double total = 0, low = INFINITY, high = -INFINITY;
    for (const auto& v : views) {
        const CanvasRect b = v->rotatedBoundingBox();
        total += along(b);
        // The span is taken over whole numbers, fractions dropped.
        low = std::min(low, std::trunc(start(b)));
        high = std::max(high, std::trunc(start(b) + along(b)));
    }
    // One gap fewer than views; the early return keeps size() - 1 from wrapping around.
    total += gap * double(views.size() - 1);
    // Centres the line on the old span: from 100 to 500 with a total of 300, it starts at 150.
    double next = (low + high) / 2 - total / 2;
    for (const auto& v : views) {
        const double length = along(v->rotatedBoundingBox());
        const double middle = next + length / 2;
        v->setCenter(horizontal ? CanvasPoint{middle, mean.y} : CanvasPoint{mean.x, middle});
        next += length + gap;
    }
}

// Sharing one x while keeping each y puts the views in a column.
void FixturePatternViewModel::arrangeFixturesInXCoordinate() {
    const auto views = FixtureValuesHelper::selectedFixtureViews(m_model);
    if (views.empty()) return;
    const double x = meanCentre(views).x;
    for (const auto& v : views) v->setCenter({x, v->center().y});
}

// Sharing one y while keeping each x puts the views in a row.
void FixturePatternViewModel::arrangeFixturesInYCoordinate() {
    const auto views = FixtureValuesHelper::selectedFixtureViews(m_model);
    if (views.empty()) return;
    const double y = meanCentre(views).y;
    for (const auto& v : views) v->setCenter({v->center().x, y});
}

}  // namespace Plendra
