/*
 * Cuts an image into a grid of squares and keeps, in each square, a copy of every box that meets
 * it, so a lookup reads only the squares a place covers. The grid must be sized by `reset` before
 * views are filed. `file` takes a view out of its old squares and puts it into the new ones,
 * guided by the box remembered in `m_boxes`. `find` walks the covered squares with one of two
 * matchers that select the same views, then sorts what they wrote, since lanes hold views in no
 * lasting order.
 */
#include "Canvas/Views/FixtureViewSquares.h"

#include <algorithm>
#include <limits>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "Canvas/Views/PixelLanes.h"

#pragma GCC diagnostic ignored "-Wpsabi"

namespace Plendra {

namespace {

using Block = FixtureViewSquares::Block;
using Square = FixtureViewSquares::Square;
constexpr int kShift = 6;
// Pixels are turned into square numbers by shifting, so the shift and the square's side must
// agree: pixel 130 lies in square 130 >> 6 = 2.
static_assert(FixtureViewSquares::kSquare == 1 << kShift);

// A lane no place meets: its left lies past every right.
void clearLane(Block& b, int k) {
    b.left[k] = b.top[k] = std::numeric_limits<int32_t>::max();
    b.right[k] = b.bottom[k] = std::numeric_limits<int32_t>::min();
    b.view[k] = 0;
}

// A view filed in several squares is taken from the one holding the first pixel its box
// shares with the place. The place and the boxes lie within the image, so none is negative.
uint32_t* findPlain(const Square& s, const QRect& place, int sx, int sy, uint32_t* out) {
    // Cleared lanes are compared too and fail the first test, so the square's count is not needed
    // here. Example for the last two tests: a box over x 50 to 150 is filed in columns 0, 1 and 2;
    // for a place over x 100 to 200 the first shared x is 100, so only column 1 gives the view.
    for (const Block& b : s.blocks)
        for (int k = 0; k < 8; ++k)
            if (b.left[k] <= place.right() && b.top[k] <= place.bottom() &&
                b.right[k] >= place.left() && b.bottom[k] >= place.top() &&
                std::max(b.left[k], place.left()) >> kShift == sx &&
                std::max(b.top[k], place.top()) >> kShift == sy)
                *out++ = b.view[k];
    return out;
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) uint32_t* findAvx2(const Square& s, const QRect& place, int sx,
                                                   int sy, uint32_t* out) {
    const __m256i left = _mm256_set1_epi32(place.left()), top = _mm256_set1_epi32(place.top()),
                  right = _mm256_set1_epi32(place.right()),
                  bottom = _mm256_set1_epi32(place.bottom()), x = _mm256_set1_epi32(sx),
                  y = _mm256_set1_epi32(sy);
    // A lambda would not take the function's instructions.
#define PLENDRA_SIDE(side) _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b.side))
    for (const Block& b : s.blocks) {
        const __m256i l = PLENDRA_SIDE(left), t = PLENDRA_SIDE(top), r = PLENDRA_SIDE(right),
                      d = PLENDRA_SIDE(bottom);
        // Built as misses because the comparison is a strict "greater than": a lane misses when
        // any one side lies beyond the place.
        const __m256i misses = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpgt_epi32(l, right), _mm256_cmpgt_epi32(t, bottom)),
            _mm256_or_si256(_mm256_cmpgt_epi32(left, r), _mm256_cmpgt_epi32(top, d)));
        const __m256i here = _mm256_and_si256(
            _mm256_cmpeq_epi32(_mm256_srai_epi32(_mm256_max_epi32(l, left), kShift), x),
            _mm256_cmpeq_epi32(_mm256_srai_epi32(_mm256_max_epi32(t, top), kShift), y));
        auto taken =
            unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_andnot_si256(misses, here))));
        // Each turn takes the lowest set bit as a lane and clears it: a mask of binary 100100
        // gives lanes 2 and 5.
        for (; taken; taken &= taken - 1) *out++ = b.view[__builtin_ctz(taken)];
    }
#undef PLENDRA_SIDE
    return out;
}
#endif

}  // namespace

bool FixtureViewSquares::fits(QSize size, size_t views) const {
    return m_size == size && m_boxes.size() == views;
}

void FixtureViewSquares::reset(QSize size, size_t views) {
    m_size = size.expandedTo({0, 0});
    // Rounded up, so a partly filled last column has squares too: a width of 130 gives 3 columns.
    m_columns = (m_size.width() + kSquare - 1) / kSquare;
    const int rows = (m_size.height() + kSquare - 1) / kSquare;
    m_squares.assign(size_t(m_columns) * size_t(rows), {});
    m_boxes.assign(views, QRect());
}

void FixtureViewSquares::unfile(Square& square, uint32_t view) {
    for (uint32_t k = 0; k < square.count; ++k) {
        Block& b = square.blocks[k / 8];
        // Lanes are filled without gaps, so position k is lane k % 8 of block k / 8. With nine
        // views filed, removing the one at position 2 moves position 8 (block 1, lane 0) there and
        // drops block 1.
        if (b.view[k % 8] != view) continue;
        // The last filed takes its lane.
        const uint32_t last = --square.count;
        Block& from = square.blocks[last / 8];
        const int at = int(k % 8), was = int(last % 8);
        b.left[at] = from.left[was], b.top[at] = from.top[was];
        b.right[at] = from.right[was], b.bottom[at] = from.bottom[was];
        b.view[at] = from.view[was];
        // Cleared after the copy, which also covers the view being the last one itself: it is
        // copied onto itself, then wiped.
        clearLane(from, was);
        if (square.count % 8 == 0) square.blocks.pop_back();
        return;
    }
}

void FixtureViewSquares::file(uint32_t view, const QRect& at) {
    if (view >= m_boxes.size()) return;
    const QRect box = at & QRect(QPoint(0, 0), m_size);
    QRect& filed = m_boxes[view];
    // All empty boxes count as the same, being filed nowhere.
    if (box == filed || (box.isEmpty() && filed.isEmpty())) return;
    auto eachSquare = [&](const QRect& r, auto&& f) {
        if (r.isEmpty()) return;
        for (int sy = r.top() >> kShift; sy <= r.bottom() >> kShift; ++sy)
            for (int sx = r.left() >> kShift; sx <= r.right() >> kShift; ++sx)
                f(m_squares[size_t(sy) * size_t(m_columns) + size_t(sx)]);
    };
    // Needs the old box, so `filed` is overwritten only at the end; otherwise stale lanes would
    // stay behind in the old squares.
    eachSquare(filed, [&](Square& s) { unfile(s, view); });
    eachSquare(box, [&](Square& s) {
        // A multiple of eight means that every block is full, or that there is none yet.
        if (s.count % 8 == 0) {
            s.blocks.emplace_back();
            for (int k = 0; k < 8; ++k) clearLane(s.blocks.back(), k);
        }
        Block& b = s.blocks.back();
        const int k = int(s.count++ % 8);
        b.left[k] = box.left(), b.top[k] = box.top();
        b.right[k] = box.right(), b.bottom[k] = box.bottom();
        b.view[k] = view;
    });
    filed = box;
}

void FixtureViewSquares::find(const QRect& at, std::vector<uint32_t>& found) const {
    found.clear();
    const QRect place = at & QRect(QPoint(0, 0), m_size);
    if (place.isEmpty()) return;
    const int firstX = place.left() >> kShift, lastX = place.right() >> kShift;
    const int firstY = place.top() >> kShift, lastY = place.bottom() >> kShift;
    size_t most = 0;
    for (int sy = firstY; sy <= lastY; ++sy)
        for (int sx = firstX; sx <= lastX; ++sx)
            most += m_squares[size_t(sy) * size_t(m_columns) + size_t(sx)].count;
    // The matchers write through a bare pointer without checking for room, so the list is first
    // made as long as the counts of all the covered squares together, then cut to what was
    // written.
    found.resize(most);
    uint32_t* out = found.data();
#if defined(__x86_64__)
    const bool wide = PixelLanes::widest() != PixelLanes::Lanes::Plain;
#endif
    for (int sy = firstY; sy <= lastY; ++sy)
        for (int sx = firstX; sx <= lastX; ++sx) {
            const Square& s = m_squares[size_t(sy) * size_t(m_columns) + size_t(sx)];
#if defined(__x86_64__)
            if (wide) {
                out = findAvx2(s, place, sx, sy, out);
                continue;
            }
#endif
            out = findPlain(s, place, sx, sy, out);
        }
    found.resize(size_t(out - found.data()));
    std::sort(found.begin(), found.end());
}

}  // namespace Plendra
