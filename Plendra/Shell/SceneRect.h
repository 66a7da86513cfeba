/*
 * A plain rectangle in doubles, all zero by default; equality compares the four values exactly,
 * with no tolerance.
 */
#pragma once

namespace Plendra {

struct SceneRect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const SceneRect&) const = default;
};

}  // namespace Plendra
