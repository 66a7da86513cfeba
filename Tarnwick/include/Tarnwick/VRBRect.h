#pragma once

namespace Tarnwick {

struct VRBPoint {
    double x = 0, y = 0;
    bool operator==(const VRBPoint&) const = default;
};

// A rectangle from a first to a second corner; nothing keeps the corners
// ordered, so width and height are negative on an axis that runs backwards.
class VRBRect {
public:
    VRBRect() = default;
    VRBRect(double x, double y, double width, double height)
        : point1{x, y}, point2{x + width, y + height} {}

    double getTop() const { return point1.y; }
    void setTop(double value) { point1.y = value; }
    double getBottom() const { return point2.y; }
    void setBottom(double value) { point2.y = value; }
    double getLeft() const { return point1.x; }
    void setLeft(double value) { point1.x = value; }
    double getRight() const { return point2.x; }
    void setRight(double value) { point2.x = value; }
    double height() const { return getBottom() - getTop(); }
    double width() const { return getRight() - getLeft(); }

    // In the rectangle taken with positive sizes; the minimum edges count as
    // inside, the maximum edges as outside.
    bool contains(const VRBPoint& point) const;
    // Origin (left, top) and the sizes as they are.
    struct Rect {
        double x, y, width, height;
    };
    Rect cgRect() const { return {getLeft(), getTop(), width(), height()}; }
    void offset(double x, double y);

    VRBPoint point1{0, 0};
    VRBPoint point2{65025, 65025};
};

}  // namespace Tarnwick
