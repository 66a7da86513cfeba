#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Plendra {

// The order in which a matrix's cells are numbered and visited by effects; a
// fixture stores the case's position plus 1.
enum class MatrixArrangementType {
    RIGHT_DOWN,
    LEFT_DOWN,
    RIGHT_UP,
    LEFT_UP,
    RIGHT_DOWN_ALT,
    LEFT_DOWN_ALT,
    RIGHT_UP_ALT,
    LEFT_UP_ALT,
    DOWN_RIGHT,
    DOWN_LEFT,
    UP_RIGHT,
    UP_LEFT,
    DOWN_RIGHT_ALT,
    DOWN_LEFT_ALT,
    UP_RIGHT_ALT,
    UP_LEFT_ALT
};

namespace MatrixArrangements {
constexpr int kCount = 16;
int16_t storedCode(MatrixArrangementType type);
std::optional<MatrixArrangementType> fromStoredCode(int64_t code);
std::optional<MatrixArrangementType> fromRow(int64_t row);
// The picture of a case: "matrix" and its stored code.
std::string imageName(MatrixArrangementType type);
// The number (1 to rows x columns) of each cell, cells row by row. Empty for a
// grid without cells or one past `kMaxCells`.
std::vector<int> numbering(MatrixArrangementType type, int64_t rows, int64_t columns);
// Indexes (row by row) of the cells in the order effects visit them.
std::vector<size_t> effectOrder(MatrixArrangementType type, int64_t rows, int64_t columns);
// Largest grid walked: a fixture's footprint never exceeds the two universes.
constexpr int64_t kMaxCells = 1024;
}  // namespace MatrixArrangements

}  // namespace Plendra
