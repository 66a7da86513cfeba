#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Ground/RgbaColor.h"

namespace Plendra {

class TessaroTouchMoveView;

// What the canvas image keeps from one frame to the next: the painter's picture with the fills
// of the cells that lie on whole pixels left transparent. A frame writes each such cell's colour
// straight into the image's pixels and lays the layer's pixels over it (outlines, labels), which
// is what the painter's fill and the strokes after it give, up to rounding at the edges.
class FixtureCellLayer {
public:
    // The painter's colour of a view's colour: out-of-range and non-finite parts clamped.
    static QColor colourOf(const RgbaColor& c);
    // colourOf(c).rgba() when that colour is opaque, else 0; without making a QColor, which
    // costs more than the rest of a cell's frame.
    static uint32_t opaquePixelOf(const RgbaColor& c) {
        if (partByte(c.alpha) != 255) return 0;
        return 0xff000000u | partByte(c.red) << 16 | partByte(c.green) << 8 | partByte(c.blue);
    }
    // x * a / 255 on each byte of a premultiplied pixel, rounded as the raster engine rounds.
    static uint32_t byteMul(uint32_t x, uint32_t a) {
        uint32_t t = (x & 0xff00ffu) * a;
        t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
        x = ((x >> 8) & 0xff00ffu) * a;
        x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
        return x | t;
    }

    // Starts a layer of that many pixels, transparent, for the caller to paint.
    QImage& begin(QSize pixels, qreal ratio);
    // No colour noted for a cell: takeColours reads its view's.
    static constexpr uint32_t kNotNoted = UINT32_MAX;
    // A cell painted transparent in the layer, its pixels within the layer, in drawing order;
    // `noted` is where takeColours finds its view's colour among the noted ones.
    void addCell(const TessaroTouchMoveView* view, QRect pixels, uint32_t noted = kNotNoted);
    // Notes which pixels of each cell the layer covers, once the painter is done.
    void finish();
    void clear();
    bool ready() const { return m_ready; }
    // Changes with every layer finished.
    uint64_t generation() const { return m_generation; }

    // Reads the cells' colours, from `noted` where it holds them (the views' colours noted this
    // frame as opaquePixelOf makes them, at the places the cells were added with); false if one
    // does not cover what lies under it, which the layer does not hold.
    bool takeColours(const std::vector<uint32_t>* noted = nullptr);
    // Writes the frame into `image`, of the layer's size and format. With `holdsLayer` the
    // image holds this generation of the layer already, and `held` the cell colours over it,
    // which are not written again; else the layer's pixels are copied first. On return `held`
    // lists this frame's colours.
    void compose(QImage& image, bool holdsLayer, std::vector<uint32_t>& held) const;

private:
    // A part clamped into [0, 1], 0 if it is not finite.
    static double clampedPart(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }
    // A part as QColor keeps it from a float (16 bits, rounded) and gives it back (8 bits).
    static uint32_t partByte(double v) {
        const auto wide = uint32_t(qRound(float(clampedPart(v)) * 65535.0f));
        return (wide + 0x80 - ((wide + 0x80) >> 8)) >> 8;
    }

    struct Cell {
        const TessaroTouchMoveView* view;
        QRect pixels;
        uint32_t noted = kNotNoted;
        // The layer's look over the cell, shared with every cell the layer covers alike.
        uint32_t shape = 0;
        // Some other cell covers part of its pixels: written each frame, in drawing order, as
        // a cell left alone would otherwise lie under a changed one written after it.
        bool overlaps = false;
    };
    // Pixels along a row of a cell that the layer paints over alike, from the cell's corner,
    // and which of its shape's layer pixels lies there.
    struct Edge {
        uint32_t offset;
        uint32_t length;
        uint32_t over;
        auto operator<=>(const Edge&) const = default;
    };
    // A cell's edges and the distinct premultiplied layer pixels over them: a frame blends
    // each of those with the cell's fill once, however many pixels it lies on.
    struct Shape {
        uint32_t edgesBegin, edgesEnd;
        uint32_t oversBegin, oversEnd;
        // Its lines' layer pixels as lanes of sixteen, for cells that narrow: `m_lines`
        // [linesBegin + y] .. [linesBegin + y + 1] of `m_lineOvers` is line y's (none: wider).
        uint32_t linesBegin = 0, lineCount = 0;
        // For a narrow shape of at most seven layer pixels, each line's sixteen palette
        // indexes from `m_lineIndexes`[indexesBegin].
        static constexpr uint32_t kNoIndexes = UINT32_MAX;
        uint32_t indexesBegin = kNoIndexes;
    };
    // Which lanes of a line one of the shape's layer pixels lies on.
    struct LineOver {
        uint16_t lanes;
        uint16_t over;
    };

    // Sets each cell's `overlaps`.
    void markOverlaps();

    QImage m_layer;
    std::vector<Cell> m_cells;
    std::vector<Shape> m_shapes;
    std::vector<Edge> m_edges;
    std::vector<uint32_t> m_overs;
    std::vector<uint32_t> m_lines;
    std::vector<LineOver> m_lineOvers;
    std::vector<uint8_t> m_lineIndexes;
    size_t m_mostOvers = 0;  // of one shape
    std::vector<uint32_t> m_colours;
    // Each cell's `noted`, apart from the cells: a frame whose colours were all noted reads
    // these alone. Set with the layer, as is whether every cell has one and the largest.
    std::vector<uint32_t> m_cellNoted;
    bool m_allNoted = false;
    uint32_t m_mostNoted = 0;
    std::vector<RgbaColor> m_read;  // the views' colours m_colours were made from
    bool m_readKept = false;        // m_read holds them: no colour was taken as noted since
    uint64_t m_generation = 0;
    bool m_ready = false;
};

}  // namespace Plendra
