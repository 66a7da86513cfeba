#pragma once

#include "Ground/TessaroCircleFixtureView.h"

namespace Plendra {

// A square fixture's view of its own class. The canvas makes squares as round views with
// the shape Square; this one behaves the same.
class TessaroSquareFixtureView : public TessaroCircleFixtureView {
public:
    static Ref make(CanvasRect frame, double screenWidth);
};

}  // namespace Plendra
