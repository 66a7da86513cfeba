#pragma once

#include <span>

#include "Controls/Views/AppPictures.h"

namespace Plendra {

// The 16 matrix arrangements, "matrix1" to "matrix16" by stored code: the walk effects take
// over a grid of 3 rows and 4 columns, from its dot to its arrow.
class MatrixArrangementPictures {
public:
    static std::span<const AppPictures::Named> all();
};

}  // namespace Plendra
