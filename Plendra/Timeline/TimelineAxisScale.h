#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Timeline/TessaroTimeWindow.h"

namespace Plendra {

// What the time ruler draws: a divider every `unit` milliseconds, picked from a
// fixed table so the spacing stays readable, with the finer divisions fading
// in as the next coarser unit is about to take over. The ruler view paints it.
class TimelineAxisScale : public TessaroTimeWindowDelegate {
public:
    static constexpr std::array<int64_t, 16> unitIncrementArray{
        10,    50,     100,    500,     1000,    5000,     10000,    30000,
        60000, 300000, 600000, 1800000, 3600000, 18000000, 36000000, 108000000};

    struct Division {
        double x;       // points from the axis's left edge
        int64_t time;   // milliseconds
        bool fully;     // drawn fully visible, else with `partialAlpha`
        bool labelled;  // negative times get a divider but no label
    };

    explicit TimelineAxisScale(TessaroTimeWindow& window);

    int64_t unit = 1000;
    int64_t fullyVisibleUnit = 1000;
    int64_t firstTimeShow = 0;
    double startPixels = 0;
    double milliSToPixelMultiplier = 0;
    double goneSeparationPixels = 200;
    double partialAlpha = 1;  // of the fading dividers and labels

    // Recomputes the unit and scale for an axis this many points wide.
    void updateScale(double width);
    // The dividers from `firstTimeShow` to one unit past the window's end.
    std::vector<Division> divisions() const;

    void windowResized() override { updateScale(m_width); }
    void windowMoved() override { updateScale(m_width); }
    void rangeChanged(int64_t) override {}

private:
    TessaroTimeWindow& m_window;
    double m_width = 0;
};

}  // namespace Plendra
