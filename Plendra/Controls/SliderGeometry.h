#pragma once

#include <string>

#include "Ground/CanvasGeometry.h"

namespace Plendra {

// Placement maths of the app's slider: track, overhanging thumb, background
// capsule and the value bubble that reads the value as a share of 360 degrees.
namespace SliderGeometry {

// The slider inside its view: 4 points smaller, centred.
CanvasRect sliderFrame(double viewWidth, double viewHeight);
// A track of the given thickness centred where the platform puts it, shortened on the right.
CanvasRect trackRect(const CanvasRect& platformTrack, double trackWidth, double rightCut);
// Horizontal shift of the thumb from the platform's place: -4 at the minimum,
// +4 at the maximum; 0 for an empty range.
double thumbOffset(double minimum, double maximum, double value);
// The capsule behind the track: 2 points longer than the slider less the cut, 4 thicker.
CanvasRect backgroundBar(const CanvasRect& slider, double rightCut, double trackWidth);
// "180°" for 50: floor(v / 100 × 360) in single precision.
std::string bubbleText(double value);
CanvasPoint bubbleCentre(const CanvasRect& slider, double value);

}  // namespace SliderGeometry
}  // namespace Plendra
