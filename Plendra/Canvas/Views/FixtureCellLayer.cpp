#include "Canvas/Views/FixtureCellLayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "Canvas/Views/OpaquePixelLanes.h"
#include "Canvas/Views/PixelLanes.h"
#include "Canvas/Views/PixelOverLanes.h"
#include "Ground/TessaroTouchMoveView.h"

namespace Plendra {

namespace {

// How many cells ahead compose asks for the lines it writes.
constexpr size_t kWriteAhead = 8;

// A cell at most this many pixels wide is written a line at a time in one register.
constexpr int kLanes = 16;
// Entries of the palette an AVX2 line is picked from: the fill and seven layer pixels.
constexpr size_t kPalette = 8;

#if defined(__x86_64__)

// Each line of a narrow cell: the fill in every lane, the blended layer pixels on their lanes,
// stored once; the painter's edges are a few lanes of each line.
__attribute__((target("avx512f"))) void writeCell(uint32_t* corner, size_t stride, int width,
                                                  uint32_t fill, const uint32_t* blended,
                                                  const uint32_t* lines, const auto* overs,
                                                  uint32_t lineCount) {
    const __m512i filled = _mm512_set1_epi32(int(fill));
    const auto lanes = __mmask16((1u << unsigned(width)) - 1);
    for (uint32_t y = 0; y < lineCount; ++y, corner += stride) {
        __m512i line = filled;
        for (uint32_t k = lines[y]; k < lines[y + 1]; ++k)
            line = _mm512_mask_mov_epi32(line, overs[k].lanes,
                                         _mm512_set1_epi32(int(blended[overs[k].over])));
        _mm512_mask_storeu_epi32(corner, lanes, line);
    }
}

// As writeCell, a line in two registers of eight lanes. A line of eight or more is stored as
// its first eight and the eight that end at its width, overlapping with the same pixels (no
// masked store, slow on some processors); a shorter one through a mask.
__attribute__((target("avx2"))) void writeCellAvx2(uint32_t* corner, size_t stride, int width,
                                                   uint32_t fill, const uint32_t* blended,
                                                   const uint32_t* lines, const auto* overs,
                                                   uint32_t lineCount) {
    const __m256i filled = _mm256_set1_epi32(int(fill));
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i bitsLow = _mm256_sllv_epi32(_mm256_set1_epi32(1), steps);
    const __m256i bitsHigh = _mm256_slli_epi32(bitsLow, 8);
    const int tail = std::max(width - 8, 0);
    // Lane i of the last eight is lane tail + i of the line: of the high half from 8 on (the
    // permute reads the index's low three bits).
    const __m256i index = _mm256_add_epi32(steps, _mm256_set1_epi32(tail));
    const __m256i fromHigh = _mm256_cmpgt_epi32(index, _mm256_set1_epi32(7));
    const __m256i shortLanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(width), steps);
    for (uint32_t y = 0; y < lineCount; ++y, corner += stride) {
        __m256i low = filled, high = filled;
        for (uint32_t k = lines[y]; k < lines[y + 1]; ++k) {
            const __m256i on = _mm256_set1_epi32(int(overs[k].lanes));
            const __m256i pixel = _mm256_set1_epi32(int(blended[overs[k].over]));
            low = _mm256_blendv_epi8(low, pixel,
                                     _mm256_cmpeq_epi32(_mm256_and_si256(on, bitsLow), bitsLow));
            high = _mm256_blendv_epi8(high, pixel,
                                      _mm256_cmpeq_epi32(_mm256_and_si256(on, bitsHigh), bitsHigh));
        }
        auto* at = reinterpret_cast<__m256i*>(corner);
        if (width < 8) {
            _mm256_maskstore_epi32(reinterpret_cast<int*>(corner), shortLanes, low);
            continue;
        }
        _mm256_storeu_si256(at, low);
        if (width == 8) continue;
        const __m256i last = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(low, index),
                                                _mm256_permutevar8x32_epi32(high, index), fromHigh);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(corner + tail), last);
    }
}

// As writeCellAvx2 for a shape of at most seven layer pixels: each lane's pixel is picked from
// the cell's palette (its fill, then its blended layer pixels) by that lane's index, 16 a line.
// The palette is made into `palette` unless `made` says it holds this fill's over these pixels
// already, as it does for a run of cells of one colour and shape.
__attribute__((target("avx2"))) void writeCellFromPalette(
    uint32_t* corner, size_t stride, int width, uint32_t fill, const uint32_t* overs, int count,
    const uint8_t* indexes, uint32_t lineCount, uint32_t* palette, bool made) {
    __m256i colours;
    if (made) {
        colours = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(palette));
    } else {
        // The palette in one register: the fill, then each of the at most seven `overs` over
        // it as FixtureCellLayer::byteMul rounds, all at once (past `count`, the fill again).
        const __m256i taken =
            _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        using Pixels = PixelVector<32>::Pixels;
        const auto s = Pixels(_mm256_maskload_epi32(reinterpret_cast<const int*>(overs), taken));
        const __m256i d = _mm256_set1_epi32(int(fill));
        Pixels over;
        PLENDRA_BLEND_LANES(Pixels, PixelVector<32>::Parts, s, Pixels(d), over);
        const auto blended = __m256i(over);
        colours = _mm256_blend_epi32(
            _mm256_permutevar8x32_epi32(blended, _mm256_setr_epi32(0, 0, 1, 2, 3, 4, 5, 6)), d,
            0x01);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(palette), colours);
    }
    const __m256i shortLanes =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(width), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    // Written out, not a helper: no wide vector crosses a call (see the sprite blend).
    for (uint32_t y = 0; y < lineCount; ++y, corner += stride, indexes += kLanes) {
        const __m256i first = _mm256_permutevar8x32_epi32(
            colours,
            _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(indexes))));
        if (width < 8) {
            _mm256_maskstore_epi32(reinterpret_cast<int*>(corner), shortLanes, first);
            continue;
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(corner), first);
        if (width == 8) continue;
        // The eight that end at the width, overlapping the first with the same pixels.
        const __m256i last = _mm256_permutevar8x32_epi32(
            colours, _mm256_cvtepu8_epi32(
                         _mm_loadl_epi64(reinterpret_cast<const __m128i*>(indexes + width - 8))));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(corner + width - 8), last);
    }
}
#endif

}  // namespace

QColor FixtureCellLayer::colourOf(const RgbaColor& c) {
    return QColor::fromRgbF(float(clampedPart(c.red)), float(clampedPart(c.green)),
                            float(clampedPart(c.blue)), float(clampedPart(c.alpha)));
}

QImage& FixtureCellLayer::begin(QSize pixels, qreal ratio) {
    clear();
    if (m_layer.size() != pixels) m_layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_layer.setDevicePixelRatio(ratio);
    m_layer.fill(Qt::transparent);
    return m_layer;
}

void FixtureCellLayer::addCell(const TessaroTouchMoveView* view, QRect pixels, uint32_t noted) {
    pixels &= m_layer.rect();
    if (!pixels.isEmpty()) m_cells.push_back({view, pixels, noted});
}

void FixtureCellLayer::finish() {
    // Offsets are 32-bit: a larger image is painted whole each frame.
    const auto stride = size_t(m_layer.bytesPerLine()) / 4;
    if (m_layer.isNull() ||
        stride * size_t(m_layer.height()) > std::numeric_limits<uint32_t>::max())
        return clear();
    const auto* pixels = reinterpret_cast<const uint32_t*>(m_layer.constBits());
    // Cells alike share their shape: the frames read a few in cache, not one a cell.
    std::map<std::pair<std::vector<Edge>, std::vector<uint32_t>>, uint32_t> shared;
    std::pair<std::vector<Edge>, std::vector<uint32_t>> shape;
    auto& [edges, overs] = shape;
    std::unordered_map<uint32_t, uint32_t> indexOf;
    for (Cell& c : m_cells) {
        edges.clear();
        overs.clear();
        // The buckets a cell of many distinct pixels grew (a label over it) are not cleared
        // again for every later cell.
        if (indexOf.bucket_count() > 64)
            indexOf = {};
        else
            indexOf.clear();
        const size_t corner = size_t(c.pixels.y()) * stride + size_t(c.pixels.x());
        for (int y = 0; y < c.pixels.height(); ++y)
            for (int x = 0; x < c.pixels.width(); ++x) {
                const size_t at = corner + size_t(y) * stride + size_t(x);
                const uint32_t over = pixels[at];
                if (over == 0) continue;
                if (x > 0 && !edges.empty() && overs[edges.back().over] == over &&
                    edges.back().offset + edges.back().length == at - corner) {
                    ++edges.back().length;
                    continue;
                }
                const auto [index, added] = indexOf.try_emplace(over, uint32_t(overs.size()));
                if (added) overs.push_back(over);
                edges.push_back({uint32_t(at - corner), 1, index->second});
            }
        const auto [it, added] = shared.try_emplace(shape, uint32_t(m_shapes.size()));
        c.shape = it->second;
        if (!added) continue;
        Shape made{uint32_t(m_edges.size()), uint32_t(m_edges.size() + edges.size()),
                   uint32_t(m_overs.size()), uint32_t(m_overs.size() + overs.size())};
        if (c.pixels.width() <= kLanes && overs.size() <= 0xffff) {
            // Each line's edges as lanes, by the pixel over them.
            made.linesBegin = uint32_t(m_lines.size());
            made.lineCount = uint32_t(c.pixels.height());
            std::vector<std::map<uint16_t, uint16_t>> lines(size_t(c.pixels.height()));
            for (const Edge& e : edges) {
                const size_t y = e.offset / stride, x = e.offset % stride;
                lines[y][uint16_t(e.over)] |= uint16_t(((1u << e.length) - 1) << x);
            }
            for (const auto& line : lines) {
                m_lines.push_back(uint32_t(m_lineOvers.size()));
                for (const auto& [over, lanes] : line) m_lineOvers.push_back({lanes, over});
            }
            m_lines.push_back(uint32_t(m_lineOvers.size()));
            if (overs.size() < kPalette) {
                // Each lane's index in the palette: 0 the fill, 1 + k layer pixel k.
                made.indexesBegin = uint32_t(m_lineIndexes.size());
                m_lineIndexes.resize(m_lineIndexes.size() + lines.size() * kLanes);
                uint8_t* indexes = m_lineIndexes.data() + made.indexesBegin;
                for (const Edge& e : edges)
                    std::fill_n(indexes + e.offset / stride * kLanes + e.offset % stride, e.length,
                                uint8_t(1 + e.over));
            }
        }
        m_shapes.push_back(made);
        m_edges.insert(m_edges.end(), edges.begin(), edges.end());
        m_overs.insert(m_overs.end(), overs.begin(), overs.end());
        m_mostOvers = std::max(m_mostOvers, overs.size());
    }
    markOverlaps();
    m_cellNoted.clear();
    m_allNoted = true;
    m_mostNoted = 0;
    for (const Cell& c : m_cells) {
        m_cellNoted.push_back(c.noted);
        m_allNoted &= c.noted != kNotNoted;
        m_mostNoted = std::max(m_mostNoted, c.noted);
    }
    m_colours.assign(m_cells.size(), 0);
    m_read.assign(m_cells.size(), RgbaColor{});
    ++m_generation;
    m_ready = true;
}

void FixtureCellLayer::clear() {
    m_cells.clear();
    m_cellNoted.clear();
    m_allNoted = false;
    m_lines.clear();
    m_lineOvers.clear();
    m_lineIndexes.clear();
    m_shapes.clear();
    m_edges.clear();
    m_overs.clear();
    m_mostOvers = 0;
    m_ready = false;
}

void FixtureCellLayer::markOverlaps() {
    // Pixels one cell covers, then those a second one covers too: the cells on any of the
    // latter overlap.
    const auto width = size_t(m_layer.width());
    std::vector<bool> covered(width * size_t(m_layer.height()));
    std::vector<bool> shared(covered.size());
    bool any = false;
    const auto pixelsOf = [width](const Cell& c, auto&& each) {
        for (int y = c.pixels.top(); y <= c.pixels.bottom(); ++y)
            for (int x = c.pixels.left(); x <= c.pixels.right(); ++x)
                if (each(size_t(y) * width + size_t(x))) return;
    };
    for (const Cell& c : m_cells)
        pixelsOf(c, [&](size_t at) {
            if (covered[at]) shared[at] = any = true;
            covered[at] = true;
            return false;
        });
    for (Cell& c : m_cells) {
        c.overlaps = false;
        if (any) pixelsOf(c, [&](size_t at) { return c.overlaps = shared[at]; });
    }
}

// The loop of takeColours, `pixelOf` making each colour's opaquePixelOf: a macro, written out
// in each function so that it takes that function's instructions.
#define PLENDRA_TAKE_COLOURS(pixelOf)                                                        \
    do {                                                                                     \
        const size_t notedCount = noted ? noted->size() : 0;                                 \
        /* readBefore holds what the colours were made from only if none was noted since. */ \
        const bool readKept = std::exchange(readBeforeKept, false);                          \
        for (size_t i = 0; i < cells.size(); ++i) {                                          \
            const auto& cell = cells[i];                                                     \
            /* The views lie apart in memory: their colours are taken from where they were   \
               noted, else the colour a few cells on is asked for now. */                    \
            if (cell.noted < notedCount) {                                                   \
                colours[i] = (*noted)[cell.noted];                                           \
                if (colours[i] == 0) return false;                                           \
                continue;                                                                    \
            }                                                                                \
            constexpr size_t kAhead = 8;                                                     \
            if (i + kAhead < cells.size())                                                   \
                __builtin_prefetch(&cells[i + kAhead].view->fixtureFillColor);               \
            const RgbaColor& read = cell.view->fixtureFillColor;                             \
            /* 0 is no opaque colour: the cell's colour not read yet. */                     \
            if (readKept && colours[i] != 0 &&                                               \
                std::memcmp(&read, &readBefore[i], sizeof read) == 0)                        \
                continue;                                                                    \
            const uint32_t pixel = pixelOf(read);                                            \
            colours[i] = pixel;                                                              \
            if (pixel == 0) return false;                                                    \
            readBefore[i] = read;                                                            \
        }                                                                                    \
        readBeforeKept = notedCount == 0;                                                    \
        return true;                                                                         \
    } while (false)

namespace {

#if defined(__x86_64__)
template <class Cells>
__attribute__((target("avx2"))) bool takeColoursAvx2(const Cells& cells,
                                                     const std::vector<uint32_t>* noted,
                                                     std::vector<uint32_t>& colours,
                                                     std::vector<RgbaColor>& readBefore,
                                                     bool& readBeforeKept) {
    PLENDRA_TAKE_COLOURS(opaquePixelAvx2);
}
#endif

}  // namespace

bool FixtureCellLayer::takeColours(const std::vector<uint32_t>* noted) {
    // Every colour noted: the cells' 40-byte records are not gone over, only their places.
    if (noted && m_allNoted && m_mostNoted < noted->size()) {
        m_readKept = false;
        const uint32_t* from = noted->data();
        uint32_t* to = m_colours.data();
        bool opaque = true;
        for (size_t i = 0; i < m_cellNoted.size(); ++i) {
            to[i] = from[m_cellNoted[i]];
            opaque &= to[i] != 0;
        }
        return opaque;
    }
#if defined(__x86_64__)
    if (PixelLanes::widest() != PixelLanes::Lanes::Plain)
        return takeColoursAvx2(m_cells, noted, m_colours, m_read, m_readKept);
#endif
    const auto& cells = m_cells;
    auto& colours = m_colours;
    auto& readBefore = m_read;
    bool& readBeforeKept = m_readKept;
    PLENDRA_TAKE_COLOURS(opaquePixelOf);
}

#undef PLENDRA_TAKE_COLOURS

void FixtureCellLayer::compose(QImage& image, bool holdsLayer, std::vector<uint32_t>& held) const {
    if (!holdsLayer || held.size() != m_cells.size()) {
        std::memcpy(image.bits(), m_layer.constBits(), size_t(m_layer.sizeInBytes()));
        // 0 is no opaque colour: every cell is written.
        held.assign(m_cells.size(), 0);
    }
    auto* out = reinterpret_cast<uint32_t*>(image.bits());
    // The shape's layer pixels blended over the cell's fill, for the writers that read them.
    std::vector<uint32_t> blendedPixels(std::max(m_mostOvers, kPalette));
    uint32_t* blended = blendedPixels.data();
    const auto stride = size_t(image.bytesPerLine()) / 4;
    const Cell* last = nullptr;
    uint32_t lastFill = 0;
    // The palette the last narrow cell was written from, and its shape's and fill's.
    std::array<uint32_t, kPalette> palette{};
    uint32_t paletteShape = UINT32_MAX, paletteFill = 0;
    [[maybe_unused]] const PixelLanes::Lanes wide = PixelLanes::widest();
    for (size_t i = 0; i < m_cells.size(); ++i) {
        // Writes to memory not in cache wait for its lines: the lines of a cell a few on are
        // asked for now, as the writes of one cell alone keep too few of them on the way; only
        // a cell that will be written, as reading the others' lines would be for nothing.
        if (const size_t j = i + kWriteAhead;
            j < m_cells.size() && (m_cells[j].overlaps || held[j] != m_colours[j])) {
            const QRect& ahead = m_cells[j].pixels;
            const uint32_t* at = out + size_t(ahead.y()) * stride + size_t(ahead.x());
            for (int y = 0; y < ahead.height(); ++y, at += stride) {
                __builtin_prefetch(at, 1);
                __builtin_prefetch(at + ahead.width() - 1, 1);
            }
        }
        const Cell& c = m_cells[i];
        const uint32_t fill = m_colours[i];
        if (held[i] == fill && !c.overlaps) continue;
        held[i] = fill;
        uint32_t* corner = out + size_t(c.pixels.y()) * stride + size_t(c.pixels.x());
        uint32_t* row = corner;
        const Shape& shape = m_shapes[c.shape];
#if defined(__x86_64__)
        // A shape is shared by its edges alone: a wider cell may have one a narrow cell made.
        const bool narrow = wide != PixelLanes::Lanes::Plain && c.pixels.width() <= kLanes &&
                            shape.lineCount == uint32_t(c.pixels.height());
        // The palette's eight lanes whatever the widest: picked from one register, they beat
        // the sixteen-lane writer's blend of each layer pixel where both run, and a copy of
        // the last cell's rows, which reads them back and calls the library a row.
        if (narrow && shape.indexesBegin != Shape::kNoIndexes) {
            const bool made = paletteShape == c.shape && paletteFill == fill;
            writeCellFromPalette(
                corner, stride, c.pixels.width(), fill, m_overs.data() + shape.oversBegin,
                int(shape.oversEnd - shape.oversBegin), m_lineIndexes.data() + shape.indexesBegin,
                shape.lineCount, palette.data(), made);
            paletteShape = c.shape;
            paletteFill = fill;
            last = nullptr;
            continue;
        }
#endif
        // A cell like the last one written, of its size and shape and in its colour, is its
        // copy: neighbours mostly share their colour, and a copy of its rows costs less than
        // the fill and its edges. Only if no other cell covers part of the last one.
        if (last && last->shape == c.shape && lastFill == fill &&
            last->pixels.size() == c.pixels.size()) {
            const uint32_t* from =
                out + size_t(last->pixels.y()) * stride + size_t(last->pixels.x());
            const auto bytes = size_t(c.pixels.width()) * sizeof(uint32_t);
            for (int y = 0; y < c.pixels.height(); ++y, row += stride, from += stride)
                std::memcpy(row, from, bytes);
            last = c.overlaps ? nullptr : &c;
            continue;
        }
        last = c.overlaps ? nullptr : &c;
        lastFill = fill;
        // The layer's pixel over the opaque fill, as the painter lays strokes and labels.
        for (uint32_t k = shape.oversBegin; k < shape.oversEnd; ++k) {
            const uint32_t over = m_overs[k];
            blended[k - shape.oversBegin] =
                over + FixtureCellLayer::byteMul(fill, 255 - (over >> 24));
        }
#if defined(__x86_64__)
        if (narrow) {
            const uint32_t* lines = m_lines.data() + shape.linesBegin;
            if (wide == PixelLanes::Lanes::Avx512)
                writeCell(corner, stride, c.pixels.width(), fill, blended, lines,
                          m_lineOvers.data(), shape.lineCount);
            else
                writeCellAvx2(corner, stride, c.pixels.width(), fill, blended, lines,
                              m_lineOvers.data(), shape.lineCount);
            continue;
        }
#endif
        for (int y = 0; y < c.pixels.height(); ++y, row += stride)
            std::fill_n(row, c.pixels.width(), fill);
        for (uint32_t e = shape.edgesBegin; e < shape.edgesEnd; ++e) {
            const Edge& edge = m_edges[e];
            uint32_t* at = corner + edge.offset;
            // Most edges are one pixel of an outline's side.
            if (edge.length == 1)
                *at = blended[edge.over];
            else
                std::fill_n(at, edge.length, blended[edge.over]);
        }
    }
}

}  // namespace Plendra
