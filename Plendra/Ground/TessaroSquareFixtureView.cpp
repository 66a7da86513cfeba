/*
 * Creates an instance of its own class and leaves the rest to the inherited setUp, with the shape
 * Square.
 */
#include "Ground/TessaroSquareFixtureView.h"

#include "Ground/LargePageSlots.h"

namespace Plendra {

TessaroTouchMoveView::Ref TessaroSquareFixtureView::make(CanvasRect frame, double screenWidth) {
    return setUp(makeInLargePageSlots<TessaroSquareFixtureView>(), frame, screenWidth,
                 TessaroTouchMoveShape::Square);
}

}  // namespace Plendra
