/*
 * Pure arithmetic on the rectangles passed in, with no state kept between calls.
 */
#include "Controls/SegmentGeometry.h"

#include <algorithm>

namespace Plendra::SegmentGeometry {

double heightForScreen(double height, double screenLongSide) {
    return screenLongSide == 1366 ? height * 1.3 : height;
}

CanvasRect glowRect(const CanvasRect& f, int count, int selected) {
    if (count <= 0 || selected < 0 || selected >= count) return {};
    const double w = f.width / count;
    // The full segment width but the middle 80% of the height: in a frame 300 wide with 3
    // segments, segment 1 starts 100 from the left edge.
    return {f.x + selected * w, f.y + 0.1 * f.height, w, 0.8 * f.height};
}

double glowRingWidth(const CanvasRect& f) { return 0.2 * std::min(f.width, f.height); }

CanvasRect centredIn(const CanvasRect& s, double widthShare, double heightShare, double height) {
    const double w = widthShare * s.width;
    const double h = heightShare * height;
    return {s.x + s.width / 2 - w / 2, s.y + s.height / 2 - h / 2, w, h};
}

}  // namespace Plendra::SegmentGeometry
