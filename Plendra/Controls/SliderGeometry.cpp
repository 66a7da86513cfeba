/*
 * Works out slider placement from plain numbers, partly in single precision, and keeps no state.
 */
#include "Controls/SliderGeometry.h"

#include <cmath>

namespace Plendra::SliderGeometry {

CanvasRect sliderFrame(double w, double h) { return {2, 2, w - 4, h - 4}; }

CanvasRect trackRect(const CanvasRect& r, double trackWidth, double rightCut) {
    return {r.x, r.y + r.height / 2 - trackWidth / 2, r.width - rightCut, trackWidth};
}

double thumbOffset(double minimum, double maximum, double value) {
    const float span = float(maximum) - float(minimum);
    // A zero, NaN or infinite span gives no shift, so the division below is never by zero.
    if (!(span != 0) || !std::isfinite(span)) return 0;
    return double(8.0f * (float(value) - float(minimum)) / span - 4.0f);
}

CanvasRect backgroundBar(const CanvasRect& s, double rightCut, double trackWidth) {
    const double width = s.width + 2 - rightCut;
    const double height = trackWidth + 4;
    const CanvasPoint c = s.center();
    // Moving the centre by half the cut keeps the left edge at s.x - 1 whatever the cut.
    return {c.x - rightCut / 2 - width / 2, c.y - height / 2, width, height};
}

std::string bubbleText(double value) {
    const float degrees = std::floor(float(value) / 100.0f * 360.0f);
    // The bound keeps the cast within long long; NaN fails the comparison too.
    if (!(std::fabs(degrees) < 9e18f)) return "0°";
    return std::to_string(static_cast<long long>(degrees)) + "°";
}

CanvasPoint bubbleCentre(const CanvasRect& s, double value) {
    return {double((float(s.width) - 26.0f) * float(value) / 100.0f + 16.0f), s.center().y - 20};
}

}  // namespace Plendra::SliderGeometry
