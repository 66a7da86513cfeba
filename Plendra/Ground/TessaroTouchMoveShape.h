#pragma once

#include <optional>

namespace Plendra {

// The kinds of canvas view; a matrix cell is a view of its own, a bar is a
// matrix of one row or one column.
enum class TessaroTouchMoveShape { Circle, Square, Matrix, MatrixSub, Bar };

// Whether a canvas view is selected.
enum class TessaroSelectedMode { Selected, Unselected };

// What a view is filled with.
enum class TessaroFillMode { Fixture, Scene, Disabled };

// Size classes of round and square views: the divisor of a reference length.
enum class TessaroTouchMoveSize { XS, S, M, L, XL, Various };

double tessaroSizeDivisor(TessaroTouchMoveSize size);
// Only an exact divisor names a size.
std::optional<TessaroTouchMoveSize> tessaroSizeFromDivisor(double divisor);

}  // namespace Plendra
