#pragma once

namespace Plendra {

// The kinds of canvas view; a matrix cell is a view of its own.
enum class TessaroTouchMoveShape { Rectangle, Circle, Matrix, MatrixSub };

// Whether a canvas view is selected.
enum class TessaroSelectedMode { Selected, Unselected };

}  // namespace Plendra
