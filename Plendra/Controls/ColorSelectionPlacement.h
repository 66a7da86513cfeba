#pragma once

#include "Ground/CanvasGeometry.h"

namespace Plendra {

// Where the colour selection box goes: just above the anchor point, then kept
// on screen with 10 points to the sides and bottom and 20 at the top.
namespace ColorSelectionPlacement {

struct Input {
    double viewWidth = 0;
    double viewHeight = 0;
    double anchorWidth = 0;
    double anchorHeight = 0;
    CanvasPoint sourcePoint;
    double boxWidth = 0;
    double boxHeight = 0;
    double greyHeight = 0;
};

// The centre of the positioned box.
CanvasPoint boxCentre(const Input& in);

}  // namespace ColorSelectionPlacement
}  // namespace Plendra
