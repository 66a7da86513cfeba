/*
 * Makes the cells of a matrix and places each as a square in its grid.
 */
#include "Stage/TessaroMatrixSubView.h"

#include <memory>

#include "Ground/LargePageSlots.h"

namespace Plendra {

TessaroTouchMoveView::Ref TessaroMatrixSubView::make(int tag) {
    auto cell = makeInLargePageSlots<TessaroMatrixSubView>();
    cell->shape = TessaroTouchMoveShape::MatrixSub;
    cell->adoptSelf(cell);
    cell->tag = tag;
    return cell;
}

// Columns must be at least 1, as the index is divided by it. With width 100 and 4 columns, index 6
// lands in row 1, column 2, offset by 50 and 25.
void TessaroMatrixSubView::layoutCell(const CanvasRect& matrixFrame, double columns, size_t index) {
    const auto cols = size_t(columns);
    const double side = matrixFrame.width / columns;
    const double row = double(index / cols), column = double(index % cols);
    setFrame({matrixFrame.x + column * side, matrixFrame.y + row * side, side, side});
}

}  // namespace Plendra
