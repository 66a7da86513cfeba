#include "Canvas/Views/FixtureSpriteBlend.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "Canvas/Views/FixtureCellLayer.h"
#include "Canvas/Views/PixelLanes.h"

#pragma GCC diagnostic ignored "-Wpsabi"

namespace Plendra {

namespace {

// A vector of `Bytes` bytes: pixels, or the 16-bit halves of them.
template <int Bytes>
struct Lanes {
    typedef uint32_t Pixels __attribute__((vector_size(Bytes)));
    typedef uint16_t Parts __attribute__((vector_size(Bytes)));
};

// Each byte of d times (255 - the pixel's alpha), rounded as the raster engine rounds, plus s,
// on vectors of pixels of any width: every lane as the single pixel's step gives it. Written
// out in each function that blends, so no wide vector crosses a call between code built for
// the wide instructions and code that is not (clang refuses such a call).
#define PLENDRA_BLEND_LANES(Pixels, Parts, s, d, out)               \
    do {                                                            \
        const Pixels left = 255 - ((s) >> 24);                      \
        const auto a = Parts(left | left << 16);                    \
        Parts ag = (Parts(d) >> 8) * a, rb = (Parts(d) & 0xff) * a; \
        ag += (ag >> 8) + 0x80;                                     \
        rb += (rb >> 8) + 0x80;                                     \
        (out) = (s) + (Pixels(ag & 0xff00) | Pixels(rb >> 8));      \
    } while (false)

inline void blendRow(const uint32_t* s, uint32_t* d, int width) {
    int x = 0;
    // Four at once.
    for (; x + 4 <= width; x += 4) {
        Lanes<16>::Pixels src, dst;
        std::memcpy(&src, s + x, sizeof src);
        if (!(src[0] | src[1] | src[2] | src[3])) continue;
        std::memcpy(&dst, d + x, sizeof dst);
        PLENDRA_BLEND_LANES(Lanes<16>::Pixels, Lanes<16>::Parts, src, dst, dst);
        std::memcpy(d + x, &dst, sizeof dst);
    }
    for (; x < width; ++x) {
        const uint32_t p = s[x];
        if (p >= 0xff000000u)
            d[x] = p;
        else if (p)
            d[x] = p + FixtureCellLayer::byteMul(d[x], 255 - (p >> 24));
    }
}

void stackPlain(const uchar* const* ground, uchar* to, qsizetype toStride, const QRect& area,
                const FixtureSpriteBlend::Layer* layers, size_t count) {
    const auto bytes = size_t(area.width()) * 4;
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(to + y * toStride + area.left() * 4, ground[y] + area.left() * 4, bytes);
    for (size_t k = 0; k < count; ++k) {
        const QRect part = layers[k].rect & area;
        if (part.isEmpty()) continue;
        const FixtureSpriteBlend::Layer& l = layers[k];
        FixtureSpriteBlend::rect(
            l.bits + (part.top() - l.rect.top()) * l.stride + (part.left() - l.rect.left()) * 4,
            l.stride, to + part.top() * toStride + part.left() * 4, toStride, part.width(),
            part.height());
    }
}

#if defined(__x86_64__)
#define PLENDRA_WIDE __attribute__((target("avx512f,avx512bw")))

// Sixteen pixels of `src` over `dst`; a transparent pixel leaves its `dst` as it is.
PLENDRA_WIDE inline __m512i blend16(__m512i src, __m512i dst) {
    using Pixels = Lanes<64>::Pixels;
    const Pixels s = Pixels(src), d = Pixels(dst);
    Pixels out;
    PLENDRA_BLEND_LANES(Pixels, Lanes<64>::Parts, s, d, out);
    return __m512i(out);
}

PLENDRA_WIDE inline __mmask16 firstLanes(int n) {
    return __mmask16(n >= 16 ? 0xffffu : (1u << unsigned(n)) - 1);
}

// Sixteen pixels a step, a line's last ones under a mask: the strips along a moved view's
// edges are a few pixels wide, so a line is mostly one step with nothing left over.
PLENDRA_WIDE void rectWide(const uchar* from, qsizetype fromStride, uchar* to, qsizetype toStride,
                           int width, int height) {
    for (int y = 0; y < height; ++y, from += fromStride, to += toStride) {
        const auto* s = reinterpret_cast<const uint32_t*>(from);
        auto* d = reinterpret_cast<uint32_t*>(to);
        for (int x = 0; x < width; x += 16) {
            const __m512i src = _mm512_maskz_loadu_epi32(firstLanes(width - x), s + x);
            const __mmask16 shown = _mm512_test_epi32_mask(src, src);
            if (!shown) continue;
            const __m512i dst = _mm512_maskz_loadu_epi32(shown, d + x);
            _mm512_mask_storeu_epi32(d + x, shown, blend16(src, dst));
        }
    }
}

// A layer's part in one step of a stack: lanes first .. first + count - 1, lines top .. bottom.
struct StepLayer {
    const FixtureSpriteBlend::Layer* layer;
    int top, bottom, first, count;
    intptr_t at;  // the address of the step's first lane in the layer's line `top`
};
constexpr size_t kMostAtOnce = 64;

// A layer that meets a stack's place, cut to its lines.
struct AreaLayer {
    const FixtureSpriteBlend::Layer* layer;
    int top, bottom;
    intptr_t line;  // the address of the layer's column 0 in its line `top`
};

// The layers that meet `area`, in their order, into `met` (room for kMostAtOnce + 1); false
// past kMostAtOnce of them. Without branches: whether a layer meets a place is no pattern.
inline __attribute__((always_inline)) bool areaLayers(const QRect& area,
                                                      const FixtureSpriteBlend::Layer* layers,
                                                      size_t count, AreaLayer* met, size_t& n) {
    n = 0;
    for (size_t k = 0; k < count; ++k) {
        const QRect& r = layers[k].rect;
        met[n].layer = &layers[k];
        n += size_t(std::max(r.left(), area.left()) <= std::min(r.right(), area.right())) &
             size_t(std::max(r.top(), area.top()) <= std::min(r.bottom(), area.bottom()));
        if (n > kMostAtOnce) return false;
    }
    // Most layers miss the place: the rest is worked out only for those that meet it.
    for (size_t k = 0; k < n; ++k) {
        const FixtureSpriteBlend::Layer& l = *met[k].layer;
        met[k].top = std::max(l.rect.top(), area.top());
        met[k].bottom = std::min(l.rect.bottom(), area.bottom());
        met[k].line =
            intptr_t(l.bits) + (met[k].top - l.rect.top()) * l.stride - intptr_t(l.rect.left()) * 4;
    }
    return true;
}

// The layers over the step of `width` pixels at x, in their order, into `parts` (room for one
// more than `count`). In line: a call the parts escaped to would let the image's stores alias
// them, so each line would read them again.
inline __attribute__((always_inline)) void stepLayers(int x, int width, const AreaLayer* met,
                                                      size_t count, StepLayer* parts, size_t& n) {
    n = 0;
    for (size_t k = 0; k < count; ++k) {
        const AreaLayer& m = met[k];
        const int left = std::max(m.layer->rect.left(), x),
                  right = std::min(m.layer->rect.right(), x + width - 1);
        parts[n] = {m.layer, m.top, m.bottom, left - x, right - left + 1, m.line + intptr_t(x) * 4};
        n += left <= right;
    }
}

// The address of line y of a step's layer, at the step's first lane.
inline __attribute__((always_inline)) intptr_t lineOf(const StepLayer& l, int y) {
    return l.at + intptr_t(y - l.top) * l.layer->stride;
}

// The layers' lines lie apart in memory and mostly out of cache: all of a step's are asked for
// at once, before the first is read.
inline __attribute__((always_inline)) void askForLines(const StepLayer* parts, size_t n) {
    for (size_t k = 0; k < n; ++k)
        for (int y = parts[k].top; y <= parts[k].bottom; ++y)
            __builtin_prefetch(
                reinterpret_cast<const void*>(lineOf(parts[k], y) + 4 * parts[k].first));
}

// Each step of sixteen pixels of a line is made in a register: the ground's, then every layer
// over it, stored once. The layers' lanes outside their pictures are masked off, so they read
// as transparent, which leaves what lies under them.
PLENDRA_WIDE void stackWide(const uchar* const* ground, uchar* to, qsizetype toStride,
                            const QRect& area, const FixtureSpriteBlend::Layer* layers,
                            size_t count) {
    AreaLayer met[kMostAtOnce + 1];
    StepLayer parts[kMostAtOnce + 1];
    __mmask16 masks[kMostAtOnce];
    size_t m = 0;
    if (!areaLayers(area, layers, count, met, m))
        return stackPlain(ground, to, toStride, area, layers, count);
    for (int x = area.left(); x <= area.right(); x += 16) {
        const int width = std::min(16, area.right() + 1 - x);
        const __mmask16 step = firstLanes(width);
        size_t n = 0;
        stepLayers(x, width, met, m, parts, n);
        askForLines(parts, n);
        for (size_t k = 0; k < n; ++k)
            masks[k] = __mmask16(firstLanes(parts[k].count) << parts[k].first);
        uchar* out = to + area.top() * toStride + x * 4;
        for (int y = area.top(); y <= area.bottom(); ++y, out += toStride) {
            __m512i v = _mm512_maskz_loadu_epi32(step, ground[y] + x * 4);
            for (size_t k = 0; k < n; ++k) {
                const StepLayer& l = parts[k];
                if (y < l.top || y > l.bottom) continue;
                const intptr_t line = lineOf(l, y);
                v = blend16(_mm512_maskz_loadu_epi32(masks[k], reinterpret_cast<const void*>(line)),
                            v);
            }
            _mm512_mask_storeu_epi32(out, step, v);
        }
    }
}

// A layer that meets a stack's place, cut to it, as the eight-lane steps read it.
struct PlaceLayer {
    int left, right, top, bottom;
    qsizetype stride;
    intptr_t base;  // the address of the image's column 0 in the layer's line 0, as if it had one
};

// A layer's lines in one step: `base` is the address of the step's first lane in line 0.
struct StepLine {
    int top, bottom;
    qsizetype stride;
    intptr_t base;
};

// The layers that meet `area`, in their order, into `met` (room for kMostAtOnce + 1); false
// past kMostAtOnce of them. Without branches: whether a layer meets a place is no pattern.
// A rectangle's corners are compared with the place's at once in one register, as QRect holds
// them: left, top, right, bottom.
inline __attribute__((always_inline, target("avx2"))) bool placeLayers(
    const QRect& area, const FixtureSpriteBlend::Layer* layers, size_t count, PlaceLayer* met,
    size_t& n) {
    static_assert(sizeof(QRect) == 16);
    constexpr int kLeast = std::numeric_limits<int>::min(), kMost = std::numeric_limits<int>::max();
    // A layer misses the place where its left or top lies past the place's right or bottom,
    // its right or bottom before the place's left or top, or it is empty.
    const __m128i farEnd = _mm_setr_epi32(area.right(), area.bottom(), kMost, kMost);
    const __m128i nearEnd = _mm_setr_epi32(kLeast, kLeast, area.left(), area.top());
    n = 0;
    uint32_t at[kMostAtOnce + 1];
    for (size_t k = 0; k < count; ++k) {
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&layers[k].rect));
        const __m128i misses =
            _mm_or_si128(_mm_or_si128(_mm_cmpgt_epi32(r, farEnd), _mm_cmpgt_epi32(nearEnd, r)),
                         _mm_cmpgt_epi32(r, _mm_shuffle_epi32(r, _MM_SHUFFLE(3, 2, 3, 2))));
        at[n] = uint32_t(k);
        n += size_t(_mm_testz_si128(misses, misses));
        if (n > kMostAtOnce) return false;
    }
    // Most layers miss the place: the rest is worked out only for those that meet it.
    for (size_t k = 0; k < n; ++k) {
        const FixtureSpriteBlend::Layer& l = layers[at[k]];
        met[k] = {
            std::max(l.rect.left(), area.left()),
            std::min(l.rect.right(), area.right()),
            std::max(l.rect.top(), area.top()),
            std::min(l.rect.bottom(), area.bottom()),
            l.stride,
            intptr_t(l.bits) - intptr_t(l.rect.top()) * l.stride - intptr_t(l.rect.left()) * 4};
    }
    return true;
}

// `s` over `d` in eight lanes, as PLENDRA_BLEND_LANES gives them, each alpha spread onto its
// pixel's two halves by one shuffle instead of two shifts and an or, and the halves' high bytes
// picked into one pixel by one blend instead of a mask and an or.
#define PLENDRA_BLEND_AVX2(s, d, out)                                                      \
    do {                                                                                   \
        using Parts = Lanes<32>::Parts;                                                    \
        const Parts a = 0xff - Parts(_mm256_shuffle_epi8(__m256i(s), spread));             \
        Parts ag = (Parts(d) >> 8) * a, rb = (Parts(d) & 0xff) * a;                        \
        ag += (ag >> 8) + 0x80;                                                            \
        rb += (rb >> 8) + 0x80;                                                            \
        (out) = (s) + Pixels(_mm256_blendv_epi8(__m256i(ag), __m256i(rb >> 8), lowBytes)); \
    } while (false)

// As stackWide, eight pixels a step in a register of 256 bits, lanes masked by vectors.
__attribute__((target("avx2"))) void stackAvx2(const uchar* const* ground, uchar* to,
                                               qsizetype toStride, const QRect& area,
                                               const FixtureSpriteBlend::Layer* layers,
                                               size_t count) {
    using Pixels = Lanes<32>::Pixels;
    const __m256i spread =
        _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3, -1,
                         7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
    const __m256i lowBytes = _mm256_set1_epi16(0x00ff);
    PlaceLayer met[kMostAtOnce + 1];
    StepLine parts[kMostAtOnce + 1];
    __m256i masks[kMostAtOnce + 1];
    size_t m = 0;
    if (!placeLayers(area, layers, count, met, m))
        return stackPlain(ground, to, toStride, area, layers, count);
    const __m256i place = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (int x = area.left(); x <= area.right(); x += 8) {
        const int width = std::min(8, area.right() + 1 - x);
        const __m256i step = _mm256_cmpgt_epi32(_mm256_set1_epi32(width), place);
        // The layers over the step in one pass, each with its lanes' mask; each layer's first
        // four lines asked for now, the others a block of lines ahead of their use: asking for
        // all of a step's at once takes longer than it spares on eight lanes.
        size_t n = 0;
        for (size_t k = 0; k < m; ++k) {
            const PlaceLayer& l = met[k];
            const int left = std::max(l.left, x), right = std::min(l.right, x + width - 1);
            parts[n] = {l.top, l.bottom, l.stride, l.base + intptr_t(x) * 4};
            masks[n] =
                _mm256_andnot_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(left - x), place),
                                    _mm256_cmpgt_epi32(_mm256_set1_epi32(right + 1 - x), place));
            const intptr_t first = l.base + intptr_t(l.top) * l.stride + intptr_t(left) * 4;
            __builtin_prefetch(reinterpret_cast<const void*>(first));
            __builtin_prefetch(reinterpret_cast<const void*>(first + l.stride));
            __builtin_prefetch(reinterpret_cast<const void*>(first + 2 * l.stride));
            __builtin_prefetch(reinterpret_cast<const void*>(first + 3 * l.stride));
            n += left <= right;
        }
        uchar* out = to + area.top() * toStride + x * 4;
        // A narrow step is stored whole with the pixels beside it read back, where the line has
        // room: a masked store takes many times a plain one on some processors.
        const bool whole = width == 8 || (x + 8) * 4 <= toStride;
#define PLENDRA_STORE(at, v)                                                                     \
    do {                                                                                         \
        auto* d = reinterpret_cast<__m256i*>(at);                                                \
        if (width == 8)                                                                          \
            _mm256_storeu_si256(d, __m256i(v));                                                  \
        else if (whole)                                                                          \
            _mm256_storeu_si256(d, _mm256_blendv_epi8(_mm256_loadu_si256(d), __m256i(v), step)); \
        else                                                                                     \
            _mm256_maskstore_epi32(reinterpret_cast<int*>(at), step, __m256i(v));                \
    } while (false)
#define PLENDRA_GROUND(y) \
    Pixels(_mm256_maskload_epi32(reinterpret_cast<const int*>(ground[y] + x * 4), step))
// Line y of a step's layer, and the same laid over v.
#define PLENDRA_LAYER_PIXELS(l, mask, y) \
    Pixels(_mm256_maskload_epi32(reinterpret_cast<const int*>((l).base + (y) * (l).stride), (mask)))
#define PLENDRA_LAYER_LINE(l, mask, y, v)                    \
    do {                                                     \
        const Pixels src = PLENDRA_LAYER_PIXELS(l, mask, y); \
        PLENDRA_BLEND_AVX2(src, v, v);                       \
    } while (false)
        // Four lines at once, then two: their blends do not wait on each other, so one fills
        // the others' gaps while a layer's line is being read.
        int y = area.top();
        for (; y + 3 <= area.bottom(); y += 4, out += 4 * toStride) {
            Pixels v0 = PLENDRA_GROUND(y), v1 = PLENDRA_GROUND(y + 1), v2 = PLENDRA_GROUND(y + 2),
                   v3 = PLENDRA_GROUND(y + 3);
            size_t k = 0;
            const __m256i any = __m256i(v0 | v1 | v2 | v3);
            if (n > 0 && parts[0].top <= y && y + 3 <= parts[0].bottom &&
                _mm256_testz_si256(any, any)) {
                v0 = PLENDRA_LAYER_PIXELS(parts[0], masks[0], y);
                v1 = PLENDRA_LAYER_PIXELS(parts[0], masks[0], y + 1);
                v2 = PLENDRA_LAYER_PIXELS(parts[0], masks[0], y + 2);
                v3 = PLENDRA_LAYER_PIXELS(parts[0], masks[0], y + 3);
                k = 1;
            }
            for (; k < n; ++k) {
                const StepLine& l = parts[k];
                if (y + 3 < l.top || y > l.bottom) continue;
                const intptr_t ahead = l.base + (y + 4) * l.stride;
                for (int j = 0; j < 4; ++j)
                    __builtin_prefetch(reinterpret_cast<const void*>(ahead + j * l.stride));
                // Mostly the layer holds all four lines: laid without asking for each.
                if (l.top <= y && y + 3 <= l.bottom) {
                    const intptr_t line = ahead - 4 * l.stride;
                    const __m256i mask = masks[k];
#define PLENDRA_AT(at) Pixels(_mm256_maskload_epi32(reinterpret_cast<const int*>(at), mask))
                    const Pixels s0 = PLENDRA_AT(line), s1 = PLENDRA_AT(line + l.stride);
                    PLENDRA_BLEND_AVX2(s0, v0, v0);
                    PLENDRA_BLEND_AVX2(s1, v1, v1);
                    const Pixels s2 = PLENDRA_AT(line + 2 * l.stride),
                                 s3 = PLENDRA_AT(line + 3 * l.stride);
#undef PLENDRA_AT
                    PLENDRA_BLEND_AVX2(s2, v2, v2);
                    PLENDRA_BLEND_AVX2(s3, v3, v3);
                    continue;
                }
                // The lines of the four that the layer holds (one at least).
                if (y >= l.top) PLENDRA_LAYER_LINE(l, masks[k], y, v0);
                if (y + 1 >= l.top && y + 1 <= l.bottom) PLENDRA_LAYER_LINE(l, masks[k], y + 1, v1);
                if (y + 2 >= l.top && y + 2 <= l.bottom) PLENDRA_LAYER_LINE(l, masks[k], y + 2, v2);
                if (y + 3 <= l.bottom) PLENDRA_LAYER_LINE(l, masks[k], y + 3, v3);
            }
            PLENDRA_STORE(out, v0);
            PLENDRA_STORE(out + toStride, v1);
            PLENDRA_STORE(out + 2 * toStride, v2);
            PLENDRA_STORE(out + 3 * toStride, v3);
        }
        for (; y < area.bottom(); y += 2, out += 2 * toStride) {
            Pixels v = PLENDRA_GROUND(y), w = PLENDRA_GROUND(y + 1);
            // A layer over a transparent ground is its own pixels: the ground between the grid's
            // lines is, and the first layer mostly covers the step.
            size_t k = 0;
            const __m256i both = __m256i(v | w);
            if (n > 0 && parts[0].top <= y && y < parts[0].bottom &&
                _mm256_testz_si256(both, both)) {
                const intptr_t line = parts[0].base + y * parts[0].stride;
                v = Pixels(_mm256_maskload_epi32(reinterpret_cast<const int*>(line), masks[0]));
                w = Pixels(_mm256_maskload_epi32(
                    reinterpret_cast<const int*>(line + parts[0].stride), masks[0]));
                k = 1;
            }
            for (; k < n; ++k) {
                const StepLine& l = parts[k];
                if (y + 1 < l.top || y > l.bottom) continue;
                const qsizetype stride = l.stride;
                const intptr_t line = l.base + y * stride;
                __builtin_prefetch(reinterpret_cast<const void*>(line + 2 * stride));
                __builtin_prefetch(reinterpret_cast<const void*>(line + 3 * stride));
                if (l.top <= y && y + 1 <= l.bottom) {
                    const Pixels s0 = Pixels(_mm256_maskload_epi32(
                                     reinterpret_cast<const int*>(line), masks[k])),
                                 s1 = Pixels(_mm256_maskload_epi32(
                                     reinterpret_cast<const int*>(line + stride), masks[k]));
                    PLENDRA_BLEND_AVX2(s0, v, v);
                    PLENDRA_BLEND_AVX2(s1, w, w);
                    continue;
                }
                if (y >= l.top) {
                    const Pixels src =
                        Pixels(_mm256_maskload_epi32(reinterpret_cast<const int*>(line), masks[k]));
                    PLENDRA_BLEND_AVX2(src, v, v);
                }
                if (y + 1 <= l.bottom) {
                    const Pixels src = Pixels(_mm256_maskload_epi32(
                        reinterpret_cast<const int*>(line + stride), masks[k]));
                    PLENDRA_BLEND_AVX2(src, w, w);
                }
            }
            PLENDRA_STORE(out, v);
            PLENDRA_STORE(out + toStride, w);
        }
        if (y == area.bottom()) {
            Pixels v = PLENDRA_GROUND(y);
            for (size_t k = 0; k < n; ++k) {
                if (y < parts[k].top || y > parts[k].bottom) continue;
                const Pixels src = Pixels(_mm256_maskload_epi32(
                    reinterpret_cast<const int*>(parts[k].base + y * parts[k].stride), masks[k]));
                PLENDRA_BLEND_AVX2(src, v, v);
            }
            PLENDRA_STORE(out, v);
        }
#undef PLENDRA_LAYER_LINE
#undef PLENDRA_LAYER_PIXELS
#undef PLENDRA_GROUND
#undef PLENDRA_STORE
    }
}
#undef PLENDRA_BLEND_AVX2
#endif

}  // namespace

void FixtureSpriteBlend::rect(const uchar* from, qsizetype fromStride, uchar* to,
                              qsizetype toStride, int width, int height) {
#if defined(__x86_64__)
    if (PixelLanes::widest() == PixelLanes::Lanes::Avx512)
        return rectWide(from, fromStride, to, toStride, width, height);
#endif
    for (int y = 0; y < height; ++y, from += fromStride, to += toStride)
        blendRow(reinterpret_cast<const uint32_t*>(from), reinterpret_cast<uint32_t*>(to), width);
}

void FixtureSpriteBlend::over(uchar* to, qsizetype stride, const QRect& toRect, const QImage& from,
                              QPoint at, const QRect& clip) {
    const QRect target = QRect(at, from.size()) & clip & toRect;
    if (target.isEmpty()) return;
    const qsizetype fromStride = from.bytesPerLine();
    rect(from.constBits() + (target.top() - at.y()) * fromStride + (target.left() - at.x()) * 4,
         fromStride,
         to + (target.top() - toRect.top()) * stride + (target.left() - toRect.left()) * 4, stride,
         target.width(), target.height());
}

void FixtureSpriteBlend::stack(const uchar* const* ground, uchar* to, qsizetype toStride,
                               const QRect& area, const Layer* layers, size_t count) {
    if (area.isEmpty()) return;
#if defined(__x86_64__)
    switch (PixelLanes::widest()) {
        case PixelLanes::Lanes::Avx512:
            return stackWide(ground, to, toStride, area, layers, count);
        case PixelLanes::Lanes::Avx2:
            return stackAvx2(ground, to, toStride, area, layers, count);
        case PixelLanes::Lanes::Plain:
            break;
    }
#endif
    stackPlain(ground, to, toStride, area, layers, count);
}

}  // namespace Plendra
