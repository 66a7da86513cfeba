/*
 * Creates round and square fixture views, sizes them and selects them. make allocates the view and
 * setUp fills it in, so that a derived class can pass in its own instance.
 */
#include "Ground/TessaroCircleFixtureView.h"

#include "Ground/LargePageSlots.h"

namespace Plendra {

TessaroTouchMoveView::Ref TessaroCircleFixtureView::make(CanvasRect frame, double screenWidth,
                                                         TessaroTouchMoveShape shape) {
    return setUp(makeInLargePageSlots<TessaroCircleFixtureView>(), frame, screenWidth, shape);
}

TessaroTouchMoveView::Ref TessaroCircleFixtureView::setUp(
    std::shared_ptr<TessaroCircleFixtureView> view, CanvasRect frame, double screenWidth,
    TessaroTouchMoveShape shape) {
    view->shape = shape;
    // Without this, effectViews would return nothing for a view without cells.
    view->adoptSelf(view);
    view->setFrame(frame);
    view->screenWidth = screenWidth;
    view->setTessaroSelectedMode(TessaroSelectedMode::Unselected);
    return view;
}

void TessaroCircleFixtureView::applySize() {
    // Taken before the size changes, so the view grows about its centre; setCenter then reads the
    // new size. A length of 420 with divisor 14 at zoom 1 gives a side of 30.
    const CanvasPoint c = center();
    const double side = screenWidth / tessaroSizeDivisor(tessaroViewSize) * currentZoom;
    viewFrame.width = viewFrame.height = side;
    setCenter(c);
}

void TessaroCircleFixtureView::select() {
    if (shape == TessaroTouchMoveShape::Square) fixtureFillColor = RgbaColor::white();
    setTessaroSelectedMode(TessaroSelectedMode::Selected);
}

}  // namespace Plendra
