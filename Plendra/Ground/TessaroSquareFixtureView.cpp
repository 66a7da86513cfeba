#include "Ground/TessaroSquareFixtureView.h"

namespace Plendra {

TessaroTouchMoveView::Ref TessaroSquareFixtureView::make(CanvasRect frame, double screenWidth) {
    return setUp(std::make_shared<TessaroSquareFixtureView>(), frame, screenWidth,
                 TessaroTouchMoveShape::Square);
}

}  // namespace Plendra
