#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "Timeline/TessaroTimeWindow.h"

namespace Plendra {

// Which span of the day the timeline shows: zoom about a point, scroll, fit a
// span, and the play head that the window follows while playing. Positions are
// points in the screen's coordinates; times are milliseconds.
class TimelineNavigation {
public:
    static constexpr double maxScale = 1.05;
    static constexpr double minscale = 0.95;
    static constexpr int64_t day = 86'400'000;

    struct Geometry {
        double width = 0;         // W, the screen
        double axisX = 0;         // Ax
        double axisWidth = 0;     // A
        double zoomWidth = 0;     // Z
        double buttonsRight = 0;  // right edge of the buttons area
    };

    // `latestEndMillis`: the timeline's end in ms, for following the head.
    TimelineNavigation(TessaroTimeWindow& window, std::function<int64_t()> latestEndMillis)
        : m_window(window), m_latestEndMillis(std::move(latestEndMillis)) {}

    Geometry geometry;
    double originZeroPosition = 0;  // O
    double widthScreen = 0;
    double lastPositionX = 0;
    double lastPositionY = 0;
    double lastDistancePinch = 0;

    // O from the zoom button's right edge; then 0 to 10 s.
    void appear(double zoomButtonRight);
    void relayout(double newWidth);
    void zoomAround(double x, double factor);
    void pinchBegan(double x, double distance);
    void pinchMoved(double x, double distance);
    void wheelBegan(double x, double y);
    void wheelMoved(double x, double y);
    void panBegan(double x) { lastPositionX = x; }
    void panMoved(double x);
    void showTimeRange(int64_t a, int64_t b);
    // The head's x for a time, and whether it shows (right of the buttons).
    double headX(int64_t t) const;
    bool headVisible(double x) const { return x >= geometry.buttonsRight; }
    void followPlayHead(int64_t t, double x);
    // The time under a point of the axis, never before 0.
    int64_t timeAt(double x) const;

private:
    double span() const { return double(m_window.endMillis - m_window.startMillis); }
    TessaroTimeWindow& m_window;
    std::function<int64_t()> m_latestEndMillis;
};

}  // namespace Plendra
