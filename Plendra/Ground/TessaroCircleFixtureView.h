#pragma once

#include <memory>

#include "Ground/TessaroTouchMoveView.h"

namespace Plendra {

// A round fixture's view, and a square one's (the shape Square): its side is the
// reference length over the size class's divisor, at the canvas's zoom.
class TessaroCircleFixtureView : public TessaroTouchMoveView {
public:
    // Unselected, with the reaction run, and its own only effect view.
    static Ref make(CanvasRect frame, double screenWidth,
                    TessaroTouchMoveShape shape = TessaroTouchMoveShape::Circle);

    void applySize() override;
    // Selected whether or not it is enabled or selected already; a square is filled white
    // first.
    virtual void select();

protected:
    static Ref setUp(std::shared_ptr<TessaroCircleFixtureView> view, CanvasRect frame,
                     double screenWidth, TessaroTouchMoveShape shape);
};

}  // namespace Plendra
