/*
 * Answers questions about the fixture views by walking the model's list anew, so nothing is cached
 * and a result is only as current as its call. The selected-only queries first collect their views
 * through selectedFixtureViews, then hand them to a shared fold: extreme for the edges, mean for
 * the averages. With no views the edges return the kNothing sentinels and the averages return NaN,
 * so callers must test for an empty selection before using a number.
 */
#include "Stage/FixtureValuesHelper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Plendra {

namespace {

using Views = FixtureValuesHelper::Views;

enum class Axis { X, Y };

// Seeds the search with the first corner, so coordinates of either sign work without a sentinel.
double cornerExtreme(const TessaroTouchMoveView& v, Axis axis, bool wantMax) {
    // A square or circle is drawn unturned: its extent is its frame's.
    const CanvasRect& f = v.frame();
    const std::array<CanvasPoint, 4> cs =
        v.isDrawnTurned()
            ? v.corners()
            : std::array<CanvasPoint, 4>{
                  {{f.x, f.y}, {f.maxX(), f.y}, {f.maxX(), f.maxY()}, {f.x, f.maxY()}}};
    double best = axis == Axis::X ? cs[0].x : cs[0].y;
    for (const auto& p : cs) {
        const double value = axis == Axis::X ? p.x : p.y;
        best = wantMax ? std::max(best, value) : std::min(best, value);
    }
    // Truncation goes toward zero: 12.9 becomes 12 and -3.7 becomes -3.
    return std::trunc(best);
}

// Starts from the sentinel that loses to any real coordinate. With no views it comes back
// unchanged, leaving the minimum far above the maximum.
double extreme(const Views& views, Axis axis, bool wantMax) {
    double result = wantMax ? FixtureValuesHelper::kNothingMax : FixtureValuesHelper::kNothingMin;
    for (const auto& v : views) {
        const double e = cornerExtreme(*v, axis, wantMax);
        result = wantMax ? std::max(result, e) : std::min(result, e);
    }
    return result;
}

// An empty list gives NaN, which compares unequal even to itself, so test the result with
// std::isnan and not with ==.
template <typename F>
double mean(const Views& views, F value) {
    double sum = 0;
    for (const auto& v : views) sum += value(*v);
    return views.empty() ? std::numeric_limits<double>::quiet_NaN()
                         : sum / static_cast<double>(views.size());
}

}  // namespace

// Keeps the order of fixturesDictionary and passes over entries without a view, so the result
// holds no null.
Views FixtureValuesHelper::selectedFixtureViews(const FixtureModel& model) {
    Views out;
    for (const auto& e : model.fixturesDictionary)
        if (e.view && e.view->tessaroSelectedMode == TessaroSelectedMode::Selected)
            out.push_back(e.view);
    return out;
}

void FixtureValuesHelper::sortFixtureViewsByTimeSelected(Views& views) {
    std::stable_sort(views.begin(), views.end(), [](const auto& a, const auto& b) {
        return a->timeSelected < b->timeSelected;
    });
}

// Views with equal timeSelected stay in dictionary order, because the collected list starts in it
// and the sort is stable.
Views FixtureValuesHelper::selectedFixtureViewsInSelectionOrder(const FixtureModel& model) {
    Views views = selectedFixtureViews(model);
    sortFixtureViewsByTimeSelected(views);
    return views;
}

double FixtureValuesHelper::fixturesMinX(const FixtureModel& m) {
    return extreme(m.views(), Axis::X, false);
}
double FixtureValuesHelper::fixturesMaxX(const FixtureModel& m) {
    return extreme(m.views(), Axis::X, true);
}
double FixtureValuesHelper::fixturesMinY(const FixtureModel& m) {
    return extreme(m.views(), Axis::Y, false);
}
double FixtureValuesHelper::fixturesMaxY(const FixtureModel& m) {
    return extreme(m.views(), Axis::Y, true);
}
double FixtureValuesHelper::selectedFixturesMinX(const FixtureModel& m) {
    return extreme(selectedFixtureViews(m), Axis::X, false);
}
double FixtureValuesHelper::selectedFixturesMaxX(const FixtureModel& m) {
    return extreme(selectedFixtureViews(m), Axis::X, true);
}
double FixtureValuesHelper::selectedFixturesMinY(const FixtureModel& m) {
    return extreme(selectedFixtureViews(m), Axis::Y, false);
}
double FixtureValuesHelper::selectedFixturesMaxY(const FixtureModel& m) {
    return extreme(selectedFixtureViews(m), Axis::Y, true);
}

double FixtureValuesHelper::selectedFixturesHorizontalExtent(const FixtureModel& m) {
    double sum = 0;
    for (const auto& v : selectedFixtureViews(m)) sum += v->rotatedBoundingBox().height;
    return sum;
}

double FixtureValuesHelper::selectedFixturesVerticalExtent(const FixtureModel& m) {
    double sum = 0;
    for (const auto& v : selectedFixtureViews(m)) sum += v->rotatedBoundingBox().width;
    return sum;
}

// Averages the centres rather than halving the outer bounds: centres at 0, 0 and 90 give 30, not
// 45.
double FixtureValuesHelper::selectedFixtureCentersX(const FixtureModel& m) {
    return mean(selectedFixtureViews(m), [](const auto& v) { return v.center().x; });
}
double FixtureValuesHelper::selectedFixtureCentersY(const FixtureModel& m) {
    return mean(selectedFixtureViews(m), [](const auto& v) { return v.center().y; });
}
double FixtureValuesHelper::selectedFixturesAverageWidth(const FixtureModel& m) {
    return mean(selectedFixtureViews(m), [](const auto& v) { return v.frame().width; });
}

// The widest single frame, not a sum: widths 40.9 and 37.2 give 40. An empty selection gives
// kNothingMax.
double FixtureValuesHelper::selectedFixturesWidthExtent(const FixtureModel& m) {
    double result = kNothingMax;
    for (const auto& v : selectedFixtureViews(m))
        result = std::max(result, std::trunc(v->frame().width));
    return result;
}

// Compares the size setting, not the frame's measurements. The empty check is needed because
// all_of is true for an empty range; a single view counts as sharing.
bool FixtureValuesHelper::selectedFixturesShareSize(const FixtureModel& m) {
    const Views s = selectedFixtureViews(m);
    if (s.empty()) return false;
    return std::all_of(s.begin(), s.end(), [&](const auto& v) {
        return v->tessaroViewSize == s.front()->tessaroViewSize;
    });
}

// Pads to three digits: 7 gives "007", 99 reaches the last line as "099", and 100 upward is left
// as it is.
std::string FixtureValuesHelper::addressText(int address) {
    std::string d = std::to_string(address);
    if (address < 10) return "00" + d;
    if (address > 99) return d;
    return "0" + d;
}

}  // namespace Plendra
