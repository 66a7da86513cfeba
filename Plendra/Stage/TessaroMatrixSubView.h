#pragma once

#include <cstddef>

#include "Ground/TessaroTouchMoveView.h"

namespace Plendra {

// One cell of a matrix or bar fixture: one colour pixel. Its tag is its wiring number; it
// keeps no link to its matrix, only the centre it turns about.
class TessaroMatrixSubView : public TessaroTouchMoveView {
public:
    static Ref make(int tag);

    // Its square in the grid of the matrix's frame, row by row from the top left.
    void layoutCell(const CanvasRect& matrixFrame, double columns, size_t index);
};

}  // namespace Plendra
