/*
 * Reads a matrix picture back as cell colours and spreads colour lists into gradients. A read
 * takes `colors` when its size is exactly one entry per cell, and otherwise the pixels the
 * subclass has loaded. The batch read gives what single reads would, but picks the source once for
 * the whole run.
 */
#include "Stage/MatrixPainter.h"

#include <algorithm>
#include <cmath>

#include "Ground/MathsHelper.h"

namespace Plendra {

// Sizes below 1 are raised to 1, so the grid has at least one cell.
MatrixPainter::MatrixPainter(int64_t width, int64_t height)
    : widthMatrix(width < 1 ? 1 : width), heightMatrix(height < 1 ? 1 : height) {}

RgbaColor MatrixPainter::colorAt(int64_t x, int64_t y) const {
    if (x < 0 || y < 0 || x >= widthMatrix || y >= heightMatrix) return {0, 0, 0, 0};
    if (colors.size() == size_t(widthMatrix * heightMatrix))
        return colors[size_t(x + widthMatrix * y)];
    return loadedPixel(x, y);
}

void MatrixPainter::colorsAt(const Cell* cells, size_t count, RgbaColor* out) const {
    // Unsigned, a cell left of or above the grid is past its end.
    const auto w = uint64_t(widthMatrix), h = uint64_t(heightMatrix);
    // One cell outside sends the whole run through colorAt(), which gives transparent for that
    // cell.
    const bool inside = std::all_of(cells, cells + count, [&](const Cell& c) {
        return uint64_t(c.first) < w && uint64_t(c.second) < h;
    });
    if (!inside) {
        for (size_t i = 0; i < count; ++i) out[i] = colorAt(cells[i].first, cells[i].second);
    } else if (colors.size() == size_t(widthMatrix * heightMatrix)) {
        for (size_t i = 0; i < count; ++i)
            out[i] = colors[size_t(cells[i].first + widthMatrix * cells[i].second)];
    } else {
        loadedPixels(cells, count, out);
    }
}

void MatrixPainter::loadedPixels(const Cell* cells, size_t count, RgbaColor* out) const {
    for (size_t i = 0; i < count; ++i) out[i] = loadedPixel(cells[i].first, cells[i].second);
}

MatrixPainter::Colors MatrixPainter::gradientColors(const Colors& in, int64_t count) {
    // A positive count yields count + 1 colours; a count of 0 yields the last colour alone.
    if (in.empty() || count < 0) return {};
    if (count == 0) return {in.back()};
    const size_t n = in.size();
    const int64_t segments = n > 1 ? int64_t(n - 1) : 1;
    // Fewer steps than segments would divide by zero: a step per segment at least.
    const int64_t perSegment = std::max<int64_t>(count / segments, 1);
    // Three colours over 4 steps make 2 segments of 2 steps: first, halfway to second, second,
    // halfway to third, then the third appended below.
    Colors out;
    out.reserve(size_t(count) + 1);
    for (int64_t i = 0; i < count; ++i) {
        const size_t j = std::min(size_t(segments * i / count), n - 1);
        const RgbaColor& a = in[j];
        // The wrap lets a single colour blend with itself.
        const RgbaColor& b = in[(j + 1) % n];
        const double f = std::fmod(double(i) / double(perSegment), 1.0);
        auto mix = [f](int64_t p, int64_t q) {
            return (double(p) * (1 - f) + double(q) * f) / 255;
        };
        // Alpha is set to 1, whatever the input colours carry.
        out.push_back({mix(redValue(a), redValue(b)), mix(greenValue(a), greenValue(b)),
                       mix(blueValue(a), blueValue(b)), 1});
    }
    out.push_back(in.back());
    return out;
}

}  // namespace Plendra
