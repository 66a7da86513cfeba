#pragma once

#include "Ground/CanvasGeometry.h"

namespace Plendra {

// Sizes of the styled segmented control: its height on the largest tablet,
// the glow ring around the selected segment and the placement of titles and images.
namespace SegmentGeometry {

// 1.3 times taller when the screen's longer side is 1366 points.
double heightForScreen(double height, double screenLongSide);
// The glow rectangle of segment `selected` of `count` in a control at `frame`
// (superview coordinates); empty for no selection or no segments.
CanvasRect glowRect(const CanvasRect& frame, int count, int selected);
double glowRingWidth(const CanvasRect& frame);
// A title of a multi-line control or a segment image, centred in its segment.
CanvasRect centredIn(const CanvasRect& segment, double widthShare, double heightShare,
                     double height);

}  // namespace SegmentGeometry
}  // namespace Plendra
