/*
 * Computes the snap grid's spacing, offset and line counts, and rounds coordinates to it. Pinch,
 * zoom and reset first set gridUnit and the offset, then run updateUnits and updateLineCounts in
 * that order, since the counts divide by the unit just chosen.
 */
#include "Stage/FixtureSnapGridView.h"

#include <algorithm>
#include <cmath>

#include "Stage/ZoomViewModel.h"

namespace Plendra {

std::atomic<double> FixtureSnapGridView::baseGridUnit{50};

namespace {

// Counts from a division, bounded so a tiny unit or a far offset cannot ask
// the painter for millions of lines.
long boundedCount(double v) {
    constexpr double kLimit = 100000;
    if (!std::isfinite(v)) return 0;
    return static_cast<long>(std::clamp(v, -kLimit, kLimit));
}

constexpr double kSmallestUnit = 0.5;

}  // namespace

FixtureSnapGridView::FixtureSnapGridView(double screenWidth, double screenHeight)
    : viewWidth(screenWidth), viewHeight(screenHeight) {
    // A height of 900 gives a base of 50, a minimum of 36 and a maximum of 60. The base is static,
    // so the newest grid sets it for all grids.
    const double s = std::ceil(screenHeight / 18);
    baseGridUnit = s;
    minGridUnit = std::round(s / 1.4);
    maxGridUnit = std::round(1.2 * s);
    gridUnit = s;
}

void FixtureSnapGridView::updateUnits() {
    const double g = gridUnit, s = baseGridUnit, mn = minGridUnit, mx = maxGridUnit;
    unit = fullyVisibleUnit = g;
    // With those numbers, a unit of 33 gives fully visible lines at 66 and alpha 0.5; at 25
    // gridUnit doubles back to 50.
    if (g < mn) {
        partyallyVisibleUnit = g;
        fullyVisibleUnit = 2 * g;
        alpha = (g / mn - s / mx) / (1 - s / mx);
        if (2 * g <= s) gridUnit = 2 * g;
    } else if (g > mx) {
        unit = g / 2;
        partyallyVisibleUnit = g / 2;
        fullyVisibleUnit = g;
        alpha = (g / (2 * s) - mn / s) / (1 - mn / s);
        if (g / 2 >= s) gridUnit = g / 2;
    } else {
        partyallyVisibleUnit = 0;
    }
}

void FixtureSnapGridView::updateLineCounts() {
    const double u = std::max(unit, kSmallestUnit);
    numberLine = boundedCount(viewHeight / u) + 1;
    numberColumn = boundedCount(viewWidth / u) + 1;
    firstColumn = boundedCount(-minX / u);
    firstLine = boundedCount(-minY / u);
}

void FixtureSnapGridView::updateForPinch(CanvasPoint p, double r) {
    if (!std::isfinite(r) || r <= 0) return;
    // Keeps the pinched point fixed on the grid: with p.x 100, minX 20 and r 1.5, minX becomes -20
    // and the distance grows from 80 to 120.
    minX = minX - (r - 1) * (p.x - minX);
    minY = minY - (r - 1) * (p.y - minY);
    gridUnit = std::max(gridUnit * r, kSmallestUnit);
    updateUnits();
    updateLineCounts();
}

void FixtureSnapGridView::updateForZoom(const ZoomViewModel& zoom) {
    const double k = zoom.baseZoom / zoom.currentZoom - 1;
    const CanvasRect& v = zoom.screenVisibleRect;
    minX = (minX - v.width * 0.5) * k + minX - v.x;
    minY = (minY - v.height * 0.5) * k + minY - v.y;
    gridUnit = baseGridUnit;
    updateUnits();
    updateLineCounts();
}

void FixtureSnapGridView::resetToBase() {
    gridUnit = baseGridUnit;
    minX = minY = 0;
    updateUnits();
    updateLineCounts();
}

double FixtureSnapGridView::snap(double value, double offset) const {
    if (unit <= 0) return value;
    // With unit 50 and offset 10, 130 lies 2.4 steps along and snaps to 110.
    return std::round((value - offset) / unit) * unit + offset;
}

}  // namespace Plendra
