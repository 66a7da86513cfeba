#pragma once

#include <string>
#include <vector>

#include "Stage/FixtureModel.h"

namespace Plendra {

// Questions about the fixture views on the canvas, answered afresh from the
// fixture model at each call.
class FixtureValuesHelper {
public:
    using Views = std::vector<TessaroTouchMoveView::Ref>;

    static constexpr double kNothingMin = 9223372036854775807.0;
    static constexpr double kNothingMax = -9223372036854775808.0;

    static Views selectedFixtureViews(const FixtureModel& model);
    // Earliest selected first; equal times keep their order.
    static void sortFixtureViewsByTimeSelected(Views& views);
    static Views selectedFixtureViewsInSelectionOrder(const FixtureModel& model);

    // Extremes of the rotated corners, each view's own extreme truncated to a
    // whole number first.
    static double fixturesMinX(const FixtureModel& model);
    static double fixturesMaxX(const FixtureModel& model);
    static double fixturesMinY(const FixtureModel& model);
    static double fixturesMaxY(const FixtureModel& model);
    static double selectedFixturesMinX(const FixtureModel& model);
    static double selectedFixturesMaxX(const FixtureModel& model);
    static double selectedFixturesMinY(const FixtureModel& model);
    static double selectedFixturesMaxY(const FixtureModel& model);

    static double selectedFixturesHorizontalExtent(const FixtureModel& model);
    static double selectedFixturesVerticalExtent(const FixtureModel& model);
    static double selectedFixtureCentersX(const FixtureModel& model);
    static double selectedFixtureCentersY(const FixtureModel& model);
    static double selectedFixturesAverageWidth(const FixtureModel& model);
    static double selectedFixturesWidthExtent(const FixtureModel& model);
    static bool selectedFixturesShareSize(const FixtureModel& model);

    // "007", "042", "512"; empty for none or several (the caller shows "Various").
    static std::string addressText(int address);
};

}  // namespace Plendra
