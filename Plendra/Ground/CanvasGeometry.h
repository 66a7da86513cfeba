#pragma once

namespace Plendra {

struct CanvasPoint {
    double x = 0;
    double y = 0;
    bool operator==(const CanvasPoint&) const = default;
};

struct CanvasRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    CanvasPoint center() const { return {x + width * 0.5, y + height * 0.5}; }
    bool contains(CanvasPoint p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const CanvasRect&) const = default;
};

// Centre and half size of a fixture view, as the warp reads it.
struct FixtureBounds {
    double centerX;
    double centerY;
    double halfWidth;
    double halfHeight;
};

// A box with its centre, shared by reference and changed in place.
struct Bounds {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    double centerX = 0;
    double centerY = 0;
};

}  // namespace Plendra
