#pragma once

#include <QRect>
#include <QWidget>
#include <algorithm>

namespace Plendra {

// The dot of a colour page cell: a square of two thirds of the cell, centred.
inline QRect colorDotFrame(const QWidget& cell) {
    const int side = std::max(0, std::min(cell.width(), cell.height()) * 2 / 3);
    return {cell.width() / 2 - side / 2, cell.height() / 2 - side / 2, side, side};
}

}  // namespace Plendra
