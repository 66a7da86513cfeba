/*
 * Turns an arrangement type into a path over a grid and gives that path in two forms. walkOf
 * describes the path as four flags, numbering follows them to give the cells their numbers, and
 * effectOrder inverts those numbers into a list of cell indexes. The four upward types without
 * alternation borrow the walk of their opposite, so effects run against the numbers there. The
 * small conversions tie a case to its row (from 0) and its stored code (from 1).
 */
#include "Ground/MatrixArrangementType.h"

#include <algorithm>

namespace Plendra::MatrixArrangements {

namespace {

using T = MatrixArrangementType;

// Walks row-wise (or column-wise) lines; `alternate` turns every second line back.
struct Walk {
    bool byColumns;  // lines are columns
    bool fromLast;   // first line is the last row / column
    bool backwards;  // the first line runs from its far end
    bool alternate;
};

// LEFT_UP shares the walk of RIGHT_DOWN, so both number a grid alike; they differ only in
// effectOrder, which runs LEFT_UP backwards. The alternating types have walks of their own and are
// not reversed.
Walk walkOf(T type) {
    switch (type) {
        case T::RIGHT_DOWN:
        case T::LEFT_UP:
            return {false, false, false, false};
        case T::LEFT_DOWN:
        case T::RIGHT_UP:
            return {false, false, true, false};
        case T::RIGHT_DOWN_ALT:
            return {false, false, false, true};
        case T::LEFT_DOWN_ALT:
            return {false, false, true, true};
        case T::RIGHT_UP_ALT:
            return {false, true, false, true};
        case T::LEFT_UP_ALT:
            return {false, true, true, true};
        case T::DOWN_RIGHT:
        case T::UP_LEFT:
            return {true, false, false, false};
        case T::DOWN_LEFT:
        case T::UP_RIGHT:
            return {true, true, false, false};
        case T::DOWN_RIGHT_ALT:
            return {true, false, false, true};
        case T::DOWN_LEFT_ALT:
            return {true, true, false, true};
        case T::UP_RIGHT_ALT:
            return {true, false, true, true};
        case T::UP_LEFT_ALT:
            return {true, true, true, true};
    }
    // Reached only by a value that is none of the cases; it walks like RIGHT_DOWN.
    return {};
}

bool reversed(T type) {
    return type == T::RIGHT_UP || type == T::LEFT_UP || type == T::UP_RIGHT || type == T::UP_LEFT;
}

}  // namespace

int16_t storedCode(MatrixArrangementType type) { return int16_t(int(type) + 1); }

std::optional<MatrixArrangementType> fromRow(int64_t row) {
    if (row < 0 || row >= kCount) return std::nullopt;
    return MatrixArrangementType(row);
}

// Code 1 is row 0; code 0 becomes row -1 and gives none.
std::optional<MatrixArrangementType> fromStoredCode(int64_t code) { return fromRow(code - 1); }

std::string imageName(MatrixArrangementType type) {
    return "matrix" + std::to_string(storedCode(type));
}

std::vector<int> numbering(MatrixArrangementType type, int64_t rows, int64_t columns) {
    // Both sides are checked before they are multiplied, so the product cannot overflow.
    if (rows <= 0 || columns <= 0 || rows > kMaxCells || columns > kMaxCells ||
        rows * columns > kMaxCells)
        return {};
    Walk w = walkOf(type);
    int64_t lines = w.byColumns ? columns : rows;
    int64_t length = w.byColumns ? rows : columns;
    std::vector<int> numbers(size_t(rows * columns), 0);
    int next = 1;
    for (int64_t l = 0; l < lines; ++l) {
        int64_t line = w.fromLast ? lines - 1 - l : l;
        // An odd line flips the starting direction. RIGHT_DOWN_ALT on 2 x 3 numbers the rows 1 2 3
        // and 6 5 4.
        bool back = w.backwards != (w.alternate && l % 2 == 1);
        for (int64_t k = 0; k < length; ++k) {
            int64_t along = back ? length - 1 - k : k;
            int64_t r = w.byColumns ? along : line;
            int64_t c = w.byColumns ? line : along;
            numbers[size_t(r * columns + c)] = next++;
        }
    }
    return numbers;
}

std::vector<size_t> effectOrder(MatrixArrangementType type, int64_t rows, int64_t columns) {
    auto numbers = numbering(type, rows, columns);
    std::vector<size_t> order(numbers.size());
    // Each number from 1 to the cell count occurs once, so every slot is filled. Numbers 1 2 3 / 6
    // 5 4 give the order 0 1 2 5 4 3.
    for (size_t i = 0; i < numbers.size(); ++i) order[size_t(numbers[i] - 1)] = i;
    if (reversed(type)) std::reverse(order.begin(), order.end());
    return order;
}

}  // namespace Plendra::MatrixArrangements
