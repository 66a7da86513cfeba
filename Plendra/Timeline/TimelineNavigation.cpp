/*
 * Turns gestures, layout changes and the playing head into new spans for the shared window. Each
 * gesture starts with its Began method, which stores the position and distance that the Moved
 * method compares against. Pinch and wheel reduce their input to a factor for zoomAround, while
 * panning and following shift the window at constant length. The geometry has to be filled in
 * before these calculations mean anything.
 */
#include "Timeline/TimelineNavigation.h"

#include <algorithm>
#include <cmath>

namespace Plendra {

namespace {
int64_t floorTo(double v) { return int64_t(std::floor(v)); }
}  // namespace

void TimelineNavigation::appear(double zoomButtonRight) {
    widthScreen = geometry.width;
    originZeroPosition = zoomButtonRight * 1.7;
    showTimeRange(0, 10'000);
}

void TimelineNavigation::relayout(double newWidth) {
    if (widthScreen <= 0 || newWidth <= 0) {
        geometry.width = newWidth;
        widthScreen = newWidth;
        return;
    }
    // The time at O stays put when the width changes. With O at 100 and a window from -1000 to
    // 9000, time 0 lies at O for width 1000; at width 500 that point would show 1000, so the start
    // moves to -2000.
    const double O = originZeroPosition;
    const int64_t t0 = m_window.startMillis + floorTo(span() * O / widthScreen);
    m_window.setWindow(m_window.startMillis, m_window.endMillis);
    geometry.width = newWidth;
    const int64_t t1 = m_window.startMillis + floorTo(O * span() / newWidth);
    m_window.moveStart(m_window.startMillis - (t1 - t0));
    widthScreen = newWidth;
}

void TimelineNavigation::zoomAround(double x, double f) {
    const double W = geometry.width, A = geometry.axisWidth, Ax = geometry.axisX;
    const double O = originZeroPosition;
    const double s = double(m_window.startMillis), d = span();
    // Written as a negation so that a NaN factor is turned away too.
    if (!(f > 0) || d <= 0 || W <= 0 || A <= 0) return;
    const double D = d / f;
    if (int64_t(D) < 101) return;
    // The time that O points cover at the new length; it widens the limits on the length and on
    // the end.
    const double m = O * D / W;
    if (D - 1.5 * m >= double(day)) return;
    double start, end;
    // Where time 0 would land after scaling its distance from the last position by the factor. If
    // that is at or right of O, time 0 is pinned to O; otherwise the time under the last position
    // moves to x.
    const double p0 = x - (lastPositionX - W * (-s) / d) * f;
    if (p0 >= O) {
        start = -(O * D / A);
        end = D - O * D / A;
    } else {
        const double q = Ax - s * A / d;
        const double p = x - (lastPositionX - q) * f;
        start = (Ax - p) * D / A;
        end = start + D;
        if (end > double(day) + 0.5 * m) {
            // Shifting the start along with the capped end keeps the zoomed length.
            end = double(day) + 0.5 * m;
            start = end - D;
        }
    }
    m_window.setWindow(int64_t(start), int64_t(end));
}

void TimelineNavigation::pinchBegan(double x, double distance) {
    lastPositionX = x;
    lastDistancePinch = std::abs(distance);
}

void TimelineNavigation::pinchMoved(double x, double distance) {
    const double g = std::abs(distance);
    if (lastDistancePinch <= 0) {
        lastDistancePinch = g;
        return;
    }
    // The clamp limits each event to a 5% step: a distance growing from 100 to 120 gives 1.2,
    // taken as 1.05.
    const double f = std::clamp(std::abs(g / lastDistancePinch), minscale, maxScale);
    lastDistancePinch = g;
    zoomAround(x, f);
    // Stored only after zoomAround, which still needs the previous position.
    lastPositionX = x;
}

void TimelineNavigation::wheelBegan(double x, double y) {
    lastPositionX = x;
    lastPositionY = y;
    lastDistancePinch = 1;
}

void TimelineNavigation::wheelMoved(double x, double y) {
    const double dx = std::abs(x - lastPositionX), dy = std::abs(y - lastPositionY);
    // The axis with the larger travel since wheelBegan decides. Growing travel zooms in when it
    // points right or down and out when it points left or up.
    const double h = dx <= dy ? dy : dx;
    const bool forward = dx < dy ? y > lastPositionY : x > lastPositionX;
    const double num = forward ? h : lastDistancePinch, den = forward ? lastDistancePinch : h;
    if (den <= 0 || num <= 0) return;  // no factor to form
    const double f = std::clamp(num / den, minscale, maxScale);
    lastDistancePinch = h;
    // Around where the scroll began, which stays the last position.
    zoomAround(lastPositionX, f);
}

void TimelineNavigation::panMoved(double x) {
    const double A = geometry.axisWidth, W = geometry.width, O = originZeroPosition;
    const double s = double(m_window.startMillis), d = span();
    if (A <= 0 || d <= 0) return;
    const double delta = lastPositionX - x;
    const int64_t start = int64_t(s) + floorTo(d * delta / A);
    const int64_t margin = floorTo(d * O * 0.25 / A);
    bool move = true;
    // A move to later times may run past the day by a quarter of O's width in time; a move to
    // earlier ones stops once time 0 is within 10 points of O.
    if (delta > 0) move = double(start) + d <= double(day + margin);
    if (delta < 0) move = W * (-s) / d < O - 10;
    if (move) m_window.moveStart(start);
    // Updated even when the move is refused, so reversing the drag takes effect at once.
    lastPositionX = x;
}

void TimelineNavigation::showTimeRange(int64_t a, int64_t b) {
    const double O = originZeroPosition, Z = geometry.zoomWidth;
    // The points left for the span between O and the zoom area. For width 1000 with O and Z both
    // 100 this is 800, so 0 to 10,000 becomes -1250 to 11,250 and time 0 falls on O.
    const double k = geometry.width - O - Z;
    if (k <= 0) return;
    if (b - a > 999) {
        m_window.setWindow(a - floorTo(O * double(b - a) / k), b + floorTo(Z * double(b - a) / k));
        return;
    }
    // Spans under a second are shown as one full second, taken from the day's last second when it
    // would run past the limit.
    const int64_t left = floorTo(O * 1000 / k), right = floorTo(Z * 1000 / k);
    const int64_t end = a + 1000 + right;
    if (end <= day)
        m_window.setWindow(a - left, end);
    else
        m_window.setWindow(TessaroTimeWindow::maximumStart - left, day + right);
}

double TimelineNavigation::headX(int64_t t) const {
    const double d = span();
    if (d <= 0) return geometry.axisX;
    return geometry.axisX + geometry.axisWidth * double(t - m_window.startMillis) / d;
}

void TimelineNavigation::followPlayHead(int64_t t, double x) {
    const double O = originZeroPosition, W = geometry.width, A = geometry.axisWidth;
    const double d = span();
    if (W <= 0 || A <= 0) return;
    // Left of the midpoint between O and the right edge the window stands still, except to bring
    // the head back to O. Beyond it the window moves so that the head sits on the midpoint.
    if (x < 0.5 * O + 0.5 * W) {
        if (t <= 0)
            m_window.moveStart(-floorTo(O * d / W));
        else if (x < O)
            m_window.moveStart(t - floorTo(O * d / A));
        return;
    }
    const int64_t start = t - floorTo(d * (0.5 * O + 0.5 * W) / W);
    const int64_t end = m_latestEndMillis();
    // Near the timeline's end the window stops following until the head passes the axis width.
    if (double(start) + d >= double(end) + std::floor(geometry.zoomWidth * d / W)) {
        if (x > A) m_window.moveStart(start);
        return;
    }
    m_window.moveStart(start);
}

int64_t TimelineNavigation::timeAt(double x) const {
    if (geometry.axisWidth <= 0) return 0;
    // Here x counts from the axis's left edge, whereas headX returns a position with axisX added.
    return std::max<int64_t>(0, m_window.startMillis + floorTo(span() * x / geometry.axisWidth));
}

}  // namespace Plendra
