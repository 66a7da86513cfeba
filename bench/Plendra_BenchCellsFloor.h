#pragma once

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "Canvas/Views/FixtureCellLayer.h"
#include "Canvas/Views/OpaquePixelLanes.h"
#include "Ground/TessaroTouchMoveView.h"

namespace PlendraBench {

// A cell's rows, one fill each.
inline void fillCellPlain(uint32_t* row, size_t stride, int width, int height, uint32_t fill) {
    for (int y = 0; y < height; ++y, row += stride) std::fill_n(row, width, fill);
}

#if defined(__x86_64__)
// As fillCellPlain, eight pixels a store: the last eight of a row end at its width, overlapping
// the ones before, so a row of 8 to 16 is two stores and no pixel outside it is touched. The
// compiler's own fill_n under AVX2 ends each row in narrower stores one after another.
__attribute__((target("avx2"))) inline void fillCellAvx2(uint32_t* row, size_t stride, int width,
                                                         int height, uint32_t fill) {
    if (width < 8) return fillCellPlain(row, stride, width, height, fill);
    const __m256i pixels = _mm256_set1_epi32(int(fill));
    for (int y = 0; y < height; ++y, row += stride) {
        for (int x = 0; x + 8 < width; x += 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), pixels);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + width - 8), pixels);
    }
}
#endif

// The plainest fast way to show a frame of new cell colours: the image is kept between frames,
// so only the cells' pixels change and nothing else is copied, read or drawn. Its rows are
// written the fastest plain way the processor has, eight pixels a store with AVX2 as the
// program's cell writers, its colours made pixels four parts at once as the program's, and the
// lines of a cell a few on are asked for ahead as the program does: a floor on a slower path
// than the program's would flatter it.
struct CellsFloor {
    // How many cells ahead the lines to write are asked for.
    static constexpr size_t kAhead = 8;
    QImage image{1920, 1080, QImage::Format_ARGB32_Premultiplied};
    std::vector<QRect> rects;
#if defined(__x86_64__)
    bool avx2 = __builtin_cpu_supports("avx2");
#else
    bool avx2 = false;
#endif
    explicit CellsFloor(const std::vector<Plendra::TessaroTouchMoveView::Ref>& cells) {
        static const bool same = writesAsPlainFill(avx2);
        if (!same) {
            std::fprintf(stderr, "CellsFloor: the cells' pixels differ from a plain fill\n");
            std::abort();
        }
        image.fill(Qt::transparent);
        // Only what lies in the image: a cell past its edge is cut there.
        for (const auto& cell : cells) {
            const Plendra::CanvasRect& r = cell->frame();
            rects.push_back(
                QRect(int(r.x), int(r.y), int(r.width), int(r.height)).intersected(image.rect()));
        }
    }
// The floor's frame, each colour made a pixel by `pixelOf` and each cell written by `fill`: a
// macro, written out in each function so that it takes that function's instructions.
#define PLENDRA_BENCH_DRAW_CELLS(pixelOf, fill)                                               \
    do {                                                                                      \
        auto* out = reinterpret_cast<uint32_t*>(image.bits());                                \
        const auto stride = size_t(image.bytesPerLine()) / 4;                                 \
        for (size_t i = 0; i < rects.size(); ++i) {                                           \
            /* Writes to lines not in cache wait for them: those of a cell a few on are asked \
               for now, the first and last pixel of each row as a row may span two lines. */  \
            if (i + kAhead < rects.size()) {                                                  \
                const QRect& ahead = rects[i + kAhead];                                       \
                const uint32_t* at = out + size_t(ahead.y()) * stride + size_t(ahead.x());    \
                for (int y = 0; y < ahead.height(); ++y, at += stride) {                      \
                    __builtin_prefetch(at, 1);                                                \
                    __builtin_prefetch(at + ahead.width() - 1, 1);                            \
                }                                                                             \
            }                                                                                 \
            const uint32_t colour = pixelOf(cells[i]->fixtureFillColor);                      \
            const QRect& r = rects[i];                                                        \
            fill(out + size_t(r.y()) * stride + size_t(r.x()), stride, r.width(), r.height(), \
                 colour);                                                                     \
        }                                                                                     \
    } while (false)

    void draw(const std::vector<Plendra::TessaroTouchMoveView::Ref>& cells) {
#if defined(__x86_64__)
        if (avx2) return drawAvx2(cells);
#endif
        PLENDRA_BENCH_DRAW_CELLS(Plendra::FixtureCellLayer::opaquePixelOf, fillCellPlain);
    }
#if defined(__x86_64__)
    // The colours made pixels four parts at once, as the program does with AVX2.
    __attribute__((target("avx2"))) void drawAvx2(
        const std::vector<Plendra::TessaroTouchMoveView::Ref>& cells) {
        PLENDRA_BENCH_DRAW_CELLS(Plendra::opaquePixelAvx2, fillCellAvx2);
    }
#endif
#undef PLENDRA_BENCH_DRAW_CELLS

    static void fillCell(uint32_t* row, size_t stride, int width, int height, uint32_t fill,
                         bool avx2) {
#if defined(__x86_64__)
        if (avx2) return fillCellAvx2(row, stride, width, height, fill);
#endif
        fillCellPlain(row, stride, width, height, fill);
    }

    // Whether the floor leaves cells of every width, at the left and right edges and the foot
    // of an image, as a plain fill of their rows does, and nothing beside them changed.
    static bool writesAsPlainFill(bool avx2) {
        constexpr int kWidth = 61, kHeight = 6, kCellHeight = 3;
        const auto size = size_t(kWidth * kHeight);
        for (const int width : {0, 1, 3, 4, 7, 8, 9, 13, 14, 15, 16, 17, 23, 24, 25, 40, 61}) {
            for (const int x : {0, 5, kWidth - width}) {
                for (const int y : {1, kHeight - kCellHeight}) {
                    if (x < 0 || x + width > kWidth) continue;
                    std::vector<uint32_t> plain(size, 0x5a5a5a5au), floor(plain);
                    const size_t at = size_t(y * kWidth + x);
                    fillCellPlain(plain.data() + at, kWidth, width, kCellHeight, 0xff102030u);
                    fillCell(floor.data() + at, kWidth, width, kCellHeight, 0xff102030u, avx2);
                    if (floor != plain) return false;
                }
            }
        }
        return true;
    }
};

}  // namespace PlendraBench
