/*
 * Turns the window's span and the axis width into a division unit, a scale and the list of
 * dividers. updateScale has to run first, since divisions only reads the fields it leaves behind.
 * It also writes the chosen unit back to the shared window as its range.
 */
#include "Timeline/TimelineAxisScale.h"

#include <cmath>

namespace Plendra {

TimelineAxisScale::TimelineAxisScale(TessaroTimeWindow& window) : m_window(window) {}

void TimelineAxisScale::updateScale(double width) {
    m_width = std::isfinite(width) && width > 0 ? width : 0;
    const int64_t length = m_window.endMillis - m_window.startMillis;
    // An empty or inverted window has no scale: the coarsest unit, nothing fading.
    milliSToPixelMultiplier = length > 0 ? m_width / double(length) : 0;
    unit = 1000;
    fullyVisibleUnit = 1000;

    bool stopped = false;
    double spacing = 0;
    for (size_t i = 0; i < unitIncrementArray.size(); ++i) {
        unit = unitIncrementArray[i];
        goneSeparationPixels = (i == 2 || i == 6 || i == 9) ? 300 : 200;
        spacing = double(unitIncrementArray[i]) * milliSToPixelMultiplier;
        if (spacing > goneSeparationPixels) {
            unit = unitIncrementArray[i > 0 ? i - 1 : 0];
            fullyVisibleUnit = unit;
            stopped = true;
            break;
        }
    }
    // At 500 points for 10 s, the 5000 unit is 250 points wide and passes 200, so unit becomes
    // 1000. As 250 is below 300, only multiples of 5000 stay fully visible and the rest get alpha
    // 0.5.
    if (stopped && spacing < goneSeparationPixels + 100) {
        for (size_t i = 0; i + 1 < unitIncrementArray.size(); ++i)
            if (unitIncrementArray[i] == unit) fullyVisibleUnit = unitIncrementArray[i + 1];
        partialAlpha = (spacing - goneSeparationPixels) / 100;
    }

    // Division truncates toward zero, so one more unit is taken off to begin left of the edge:
    // -2500 with unit 1000 gives -3000.
    firstTimeShow = unit * (m_window.startMillis / unit) - unit;
    startPixels = double(firstTimeShow - m_window.startMillis) * milliSToPixelMultiplier;
    m_window.range = unit;
}

std::vector<TimelineAxisScale::Division> TimelineAxisScale::divisions() const {
    std::vector<Division> out;
    const double step = double(unit) * milliSToPixelMultiplier;
    double x = startPixels;
    // Bounded whatever the window: a view never shows more than a few dozen.
    constexpr size_t most = 4096;
    for (int64_t t = firstTimeShow; t <= m_window.endMillis + unit && out.size() < most;
         t += unit) {
        out.push_back({x, t, t % fullyVisibleUnit == 0, t >= 0});
        x += step;
    }
    return out;
}

}  // namespace Plendra
