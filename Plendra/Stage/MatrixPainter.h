#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Ground/RgbaColor.h"

namespace Plendra {

// A matrix picture as a copy: premultiplied ARGB, row by row.
struct MatrixImage {
    int64_t width = 0;
    int64_t height = 0;
    std::vector<uint32_t> pixels;
};

// The picture a matrix effect draws each frame: one pixel per cell, drawn
// over, then sampled per fixture. Drawing needs a raster library the core
// does not link, so the engine's painter factory makes the real one.
class MatrixPainter {
public:
    using Colors = std::vector<RgbaColor>;
    using Locations = std::vector<double>;

    MatrixPainter(int64_t width, int64_t height);
    virtual ~MatrixPainter() = default;
    MatrixPainter(const MatrixPainter&) = delete;
    MatrixPainter& operator=(const MatrixPainter&) = delete;

    virtual void fillRect(const RgbaColor& color, int64_t x, int64_t y, int64_t w, int64_t h) = 0;
    // From (x, y) to (x + w, y + h), nothing beyond its ends.
    virtual void drawLinearGradient(const Colors& colors, const Locations& locations, int64_t x,
                                    int64_t y, int64_t w, int64_t h) = 0;
    // Between two circles about one centre, nothing inside the first or outside the second.
    virtual void drawRadialGradient(const Colors& colors, const Locations& locations, double cx,
                                    double cy, double startRadius, double endRadius) = 0;
    // Clipped to the rectangle, from its top to its bottom.
    virtual void drawClippedVerticalGradient(const Colors& colors, const Locations& locations,
                                             int64_t x, int64_t y, int64_t w, int64_t h) = 0;
    // count sectors from a0 to a1; sector k takes colour min(k, count - k).
    virtual void drawSectorFan(const Colors& colors, int64_t count, double a0, double a1,
                               double innerRadius, double outerRadius, double cx, double cy) = 0;
    void drawSectors(const Colors& colors, int64_t count, double a0, double a1, double radius,
                     double cx, double cy) {
        drawSectorFan(colors, count, a0, a1, 0, radius, cx, cy);
    }
    // Takes a copy of the picture's pixels for colorAt.
    virtual void loadPixelData() = 0;
    // Paints `colors` (one per cell, row by row) as the picture.
    virtual void renderColors() = 0;
    // A copy of the current picture for the canvas preview.
    virtual std::shared_ptr<const MatrixImage> snapshot() const = 0;

    // The cell's colour from `colors` when it holds one per cell, otherwise
    // the loaded pixels, premultiplied; transparent outside the grid.
    RgbaColor colorAt(int64_t x, int64_t y) const;
    // A cell's column and row: a frame reads one a cell, and a grid is far narrower than 2^31.
    using Cell = std::pair<int32_t, int32_t>;
    // colorAt() of each of count cells into out: a frame samples its cells a run at a time,
    // the loaded pixels asked once per run and not once per cell.
    void colorsAt(const Cell* cells, size_t count, RgbaColor* out) const;

    // A colour list spread over count steps, then its last colour.
    static Colors gradientColors(const Colors& colors, int64_t count);

    int64_t widthMatrix;
    int64_t heightMatrix;
    Colors colors;

protected:
    // The loaded pixel of a cell inside the grid, premultiplied.
    virtual RgbaColor loadedPixel(int64_t x, int64_t y) const = 0;
    // loadedPixel() of each cell, every one inside the grid.
    virtual void loadedPixels(const Cell* cells, size_t count, RgbaColor* out) const;
};

// Draws nothing and reads transparent: what a matrix effect has when no
// raster painter was installed.
class BlankMatrixPainter : public MatrixPainter {
public:
    using MatrixPainter::MatrixPainter;
    void fillRect(const RgbaColor&, int64_t, int64_t, int64_t, int64_t) override {}
    void drawLinearGradient(const Colors&, const Locations&, int64_t, int64_t, int64_t,
                            int64_t) override {}
    void drawRadialGradient(const Colors&, const Locations&, double, double, double,
                            double) override {}
    void drawClippedVerticalGradient(const Colors&, const Locations&, int64_t, int64_t, int64_t,
                                     int64_t) override {}
    void drawSectorFan(const Colors&, int64_t, double, double, double, double, double,
                       double) override {}
    void loadPixelData() override {}
    void renderColors() override {}
    std::shared_ptr<const MatrixImage> snapshot() const override {
        return std::make_shared<MatrixImage>();
    }

protected:
    RgbaColor loadedPixel(int64_t, int64_t) const override { return {0, 0, 0, 0}; }
    void loadedPixels(const Cell*, size_t count, RgbaColor* out) const override {
        std::fill(out, out + count, RgbaColor{0, 0, 0, 0});
    }
};

}  // namespace Plendra
