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
#include "Canvas/Views/PixelOverLanes.h"

#pragma GCC diagnostic ignored "-Wpsabi"

namespace Plendra {

namespace {

inline void blendRow(const uint32_t* s, uint32_t* d, int width) {
    int x = 0;
    // Four at once.
    for (; x + 4 <= width; x += 4) {
        PixelVector<16>::Pixels src, dst;
        std::memcpy(&src, s + x, sizeof src);
        if (!(src[0] | src[1] | src[2] | src[3])) continue;
        std::memcpy(&dst, d + x, sizeof dst);
        PLENDRA_BLEND_LANES(PixelVector<16>::Pixels, PixelVector<16>::Parts, src, dst, dst);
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
    using Pixels = PixelVector<64>::Pixels;
    const Pixels s = Pixels(src), d = Pixels(dst);
    Pixels out;
    PLENDRA_BLEND_LANES(Pixels, PixelVector<64>::Parts, s, d, out);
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

constexpr size_t kMostAtOnce = 64;

// A layer that meets a stack's place, cut to it, as the steps read it.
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

// What the stack's steps take of a register of `Bytes`: its pixels, how many.
template <int Bytes>
struct StepsOf {
    using Pixels = typename PixelVector<Bytes>::Pixels;
    static constexpr int kLanes = Bytes / 4;
};

// Eight lanes in a register of 256 bits, masked by vectors.
struct Avx2Steps : StepsOf<32> {
    using Mask = __m256i;
    // Lines made at once: four lines' pixels and their layers' fill its sixteen registers.
    static constexpr int kBlock = 4;
    // Whether a step asks for each layer's first block of lines before reading them.
    static constexpr bool kAskFirstBlock = true;
#define PLENDRA_STEPS inline __attribute__((always_inline, target("avx2"))) static
    // Lanes first .. end - 1 (none where end <= first).
    PLENDRA_STEPS Mask lanes(int first, int end) {
        const __m256i place = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        return _mm256_andnot_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(first), place),
                                   _mm256_cmpgt_epi32(_mm256_set1_epi32(end), place));
    }
    PLENDRA_STEPS Pixels load(const void* at, Mask mask) {
        return Pixels(_mm256_maskload_epi32(reinterpret_cast<const int*>(at), mask));
    }
    PLENDRA_STEPS bool none(Pixels v) { return _mm256_testz_si256(__m256i(v), __m256i(v)); }
    // `s` over `d`, as PLENDRA_BLEND_LANES gives them: each alpha spread onto both bytes of its
    // pixel's two halves by one shuffle, the rounding done by the multiply, and the halves' high
    // bytes picked into one pixel by one blend instead of a mask and an or.
    PLENDRA_STEPS Pixels over(Pixels s, Pixels d) {
        using Parts = PixelVector<32>::Parts;
        const __m256i spread =
            _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7,
                             7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
        PLENDRA_HIGH_HALVES(Parts, __m256i, _mm256_mulhi_epu16, d,
                            Parts(_mm256_shuffle_epi8(__m256i(s), spread)), ag, rb);
        return s +
               Pixels(_mm256_blendv_epi8(__m256i(ag), __m256i(rb >> 8), _mm256_set1_epi16(0x00ff)));
    }
    // A step of `width` lanes: whole, else with the line's pixels beside it read back where
    // `whole`, else under its mask.
    PLENDRA_STEPS void store(uchar* at, Pixels v, Mask step, int width, bool whole) {
        auto* d = reinterpret_cast<__m256i*>(at);
        if (width == kLanes)
            _mm256_storeu_si256(d, __m256i(v));
        else if (whole)
            _mm256_storeu_si256(d, _mm256_blendv_epi8(_mm256_loadu_si256(d), __m256i(v), step));
        else
            _mm256_maskstore_epi32(reinterpret_cast<int*>(at), step, __m256i(v));
    }
#undef PLENDRA_STEPS
};

// Sixteen lanes in a register of 512 bits, masked by mask registers.
struct Avx512Steps : StepsOf<64> {
    using Mask = __mmask16;
    // Eight lines at once in its thirty-two registers: more of the layers' lines read at once
    // while each waits on memory.
    static constexpr int kBlock = 8;
    // Its loads follow at once and ask for the lines themselves: asked for first, the place's
    // setting up only took longer.
    static constexpr bool kAskFirstBlock = false;
#define PLENDRA_STEPS inline __attribute__((always_inline, target("avx512f,avx512bw"))) static
    PLENDRA_STEPS Mask lanes(int first, int end) {
        const __m512i place =
            _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        return _mm512_cmpgt_epi32_mask(_mm512_set1_epi32(end), place) &
               ~_mm512_cmpgt_epi32_mask(_mm512_set1_epi32(first), place);
    }
    PLENDRA_STEPS Pixels load(const void* at, Mask mask) {
        return Pixels(_mm512_maskz_loadu_epi32(mask, at));
    }
    PLENDRA_STEPS bool none(Pixels v) { return !_mm512_test_epi32_mask(__m512i(v), __m512i(v)); }
    PLENDRA_STEPS Pixels over(Pixels s, Pixels d) {
        using Parts = PixelVector<64>::Parts;
        // Bytes 3, 7, 11 and 15 of each 128 bits, each four times.
        const __m512i spread = _mm512_set4_epi32(0x0f0f0f0f, 0x0b0b0b0b, 0x07070707, 0x03030303);
        PLENDRA_HIGH_HALVES(Parts, __m512i, _mm512_mulhi_epu16, d,
                            Parts(_mm512_shuffle_epi8(__m512i(s), spread)), ag, rb);
        // The low byte of each half from rb's high one, the high byte ag's.
        return s +
               Pixels(_mm512_mask_blend_epi8(0x5555555555555555ull, __m512i(ag), __m512i(rb >> 8)));
    }
    // A narrow step under its mask register, never the line read back: the read of an image
    // line not in cache held up the step, while a store under a mask waits on nothing.
    PLENDRA_STEPS void store(uchar* at, Pixels v, Mask step, int width, bool) {
        if (width == kLanes)
            _mm512_storeu_si512(at, __m512i(v));
        else
            _mm512_mask_storeu_epi32(at, step, __m512i(v));
    }
#undef PLENDRA_STEPS
};

// Eight lanes in a register of 256 bits, masked by mask registers: a place at most eight pixels
// wide (most of a drag's) reads 32 bytes of each layer's line, which lie across two of its cache
// lines half as often as the sixteen lanes' 64 bytes; the blend is AVX2's.
struct Avx512NarrowSteps : Avx2Steps {
    using Mask = __mmask8;
    static constexpr int kBlock = 8;
    static constexpr bool kAskFirstBlock = false;
#define PLENDRA_STEPS \
    inline __attribute__((always_inline, target("avx512f,avx512bw,avx512vl"))) static
    PLENDRA_STEPS Mask lanes(int first, int end) {
        const __m256i place = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        return _mm256_cmpgt_epi32_mask(_mm256_set1_epi32(end), place) &
               Mask(~_mm256_cmpgt_epi32_mask(_mm256_set1_epi32(first), place));
    }
    PLENDRA_STEPS Pixels load(const void* at, Mask mask) {
        return Pixels(_mm256_maskz_loadu_epi32(mask, at));
    }
    PLENDRA_STEPS bool none(Pixels v) { return !_mm256_test_epi32_mask(__m256i(v), __m256i(v)); }
    PLENDRA_STEPS void store(uchar* at, Pixels v, Mask step, int width, bool) {
        if (width == kLanes)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), __m256i(v));
        else
            _mm256_mask_storeu_epi32(at, step, __m256i(v));
    }
#undef PLENDRA_STEPS
};

#define PLENDRA_STACK_NAME stackAvx2
#define PLENDRA_STACK_TARGET __attribute__((target("avx2")))
#define PLENDRA_STACK_STEPS Avx2Steps
#include "Canvas/Views/FixtureSpriteStackSteps.h"
#undef PLENDRA_STACK_STEPS
#undef PLENDRA_STACK_TARGET
#undef PLENDRA_STACK_NAME

#define PLENDRA_STACK_NAME stackWide
#define PLENDRA_STACK_TARGET PLENDRA_WIDE
#define PLENDRA_STACK_STEPS Avx512Steps
#include "Canvas/Views/FixtureSpriteStackSteps.h"
#undef PLENDRA_STACK_STEPS
#undef PLENDRA_STACK_TARGET
#undef PLENDRA_STACK_NAME

#define PLENDRA_STACK_NAME stackNarrow
#define PLENDRA_STACK_TARGET __attribute__((target("avx512f,avx512bw,avx512vl")))
#define PLENDRA_STACK_STEPS Avx512NarrowSteps
#include "Canvas/Views/FixtureSpriteStackSteps.h"
#undef PLENDRA_STACK_STEPS
#undef PLENDRA_STACK_TARGET
#undef PLENDRA_STACK_NAME

const bool kNarrowLanes = __builtin_cpu_supports("avx512vl");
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
            if (area.width() <= 8 && kNarrowLanes)
                return stackNarrow(ground, to, toStride, area, layers, count);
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
