#pragma once

#include "Ground/CanvasGeometry.h"

namespace Plendra {

// What a range slider's part views hand their drags and taps to: the slider itself.
class TessaroRangerSliderGestureDelegate {
public:
    // A drag of a part view, at a point of the slider (its logical width).
    struct Pan {
        enum class State { Began, Changed, Ended, Cancelled };
        State state;
        CanvasPoint location;
    };
    virtual void handlePan(const Pan& pan) = 0;
    virtual void handleTouch(CanvasPoint location) = 0;

protected:
    ~TessaroRangerSliderGestureDelegate() = default;
};

}  // namespace Plendra
