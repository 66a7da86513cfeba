#include "Effects/ShownColorMemo.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Effects/ColorEffect.h"
#include "Effects/WideRuns.h"
#include "Ground/HsbColor.h"

namespace Plendra {

namespace {

// Whether two records hold the same bits, word by word in line: the library's compare is a
// call a cell, costlier than these few words.
template <class T>
bool sameBits(const T& a, const T& b) {
    static_assert(sizeof(T) % sizeof(uint64_t) == 0);
    uint64_t differ = 0;
    for (size_t k = 0; k < sizeof(T); k += sizeof(uint64_t)) {
        uint64_t x, y;
        std::memcpy(&x, reinterpret_cast<const char*>(&a) + k, sizeof x);
        std::memcpy(&y, reinterpret_cast<const char*>(&b) + k, sizeof y);
        differ |= x ^ y;
    }
    return differ == 0;
}

// Whether two colours of nine channels hold the same bits.
bool sameBits(const double* a, const double* b) {
    struct Nine {
        double v[9];
    };
    Nine x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return sameBits(x, y);
}

// wholeComponent(value / 255.0 * level) without its division where that cannot change the
// whole number: the rounded quotient times the level and 255 lies within a few units in the
// last place of value × level, so away from a whole number both truncate alike. The
// divisions were most of a frame's canvas colours.
double wholeAtLevel(double value, double level) {
    const double near = value * level;
    if (near > 0 && near < double(1 << 20)) {
        const double below = std::trunc(near);
        if (near - below > 1e-6 && below + 1 - near > 1e-6) return below;
    }
    // At full level a whole value up to 255 (a zero of either sign among them) comes back as
    // it is: k / 255.0 × 255.0 rounds back to k for each of them. A blend's unlit channels
    // are such zeros, which took the division.
    if (level == 1 && value >= 0 && value <= 255 && value == std::trunc(value)) return value;
    return wholeComponent(value / 255.0 * level);
}

// A whole number of 255ths as a share, k / 255.0 read from a table for 0 ... 255.
constexpr auto kShares = [] {
    std::array<double, 256> shares{};
    for (size_t k = 0; k < shares.size(); ++k) shares[k] = double(k) / 255.0;
    return shares;
}();

double shareOf(double whole) {
    if (whole >= 0 && whole <= 255 && whole == std::trunc(whole)) return kShares[size_t(whole)];
    return whole / 255.0;
}

// colorForChannels(c, n).uiColor(tints) worked out in line, false when a tint would be
// added (a lit amber or white channel, a tint not finite, a sum below zero): a matrix
// frame's cells take the in-line form and make no record of their channels.
bool shownInLine(const ColorMix& c, const ChannelLetters& n, bool tintsFinite, RgbaColor& shown) {
    double red, green, blue, white, dimmer, amber, warmWhite, coldWhite;
    if (n.dimmerOnly) {
        red = green = blue = dimmer = c.dimmer;
        white = amber = warmWhite = coldWhite = 0;
    } else {
        red = n.red ? c.red : 0;
        green = n.green ? c.green : 0;
        blue = n.blue ? c.blue : 0;
        white = n.white ? c.white : 0;
        dimmer = n.dimmer ? c.dimmer : 255;
        amber = n.amber ? c.amber : 0;
        warmWhite = n.warmWhite ? c.warmWhite : 0;
        coldWhite = n.coldWhite ? c.coldWhite : 0;
    }
    if (finiteChannel(amber) != 0 || finiteChannel(warmWhite) != 0 || finiteChannel(coldWhite) != 0)
        return false;
    if (!tintsFinite) return false;
    const double w = finiteChannel(white);
    // 255 / 255 is 1 exactly.
    const double level = dimmer == 255 ? 1 : finiteChannel(dimmer) / 255.0;
    const double whole[3] = {wholeAtLevel(std::min(255.0, finiteChannel(red) + w), level),
                             wholeAtLevel(std::min(255.0, finiteChannel(green) + w), level),
                             wholeAtLevel(std::min(255.0, finiteChannel(blue) + w), level)};
    if (std::signbit(whole[0]) || std::signbit(whole[1]) || std::signbit(whole[2])) return false;
    shown = {shareOf(whole[0]), shareOf(whole[1]), shareOf(whole[2]), 1};
    return true;
}

bool finiteTints(const ColorTints& tints) {
    for (const RgbaColor* tint : {&tints.amber, &tints.warmWhite, &tints.coldWhite})
        if (!std::isfinite(tint->red) || !std::isfinite(tint->green) || !std::isfinite(tint->blue))
            return false;
    return true;
}

#if defined(__SSE2__)
enum { Red, Green, Blue, White, ColdWhite, WarmWhite, Amber, Temperature, Dimmer };

// A channel of two neighbouring colours of nine channels.
__m128d loadPair(const double* colours, int channel, size_t at) {
    return _mm_set_pd(colours[(at + 1) * 9 + channel], colours[at * 9 + channel]);
}

// Finite and within 1e9, where finiteChannel() gives the value itself.
__m128d within(__m128d v) {
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    return _mm_cmple_pd(_mm_and_pd(v, magnitude), _mm_set1_pd(1e9));
}

// The whole part of values from 0 up to below 2^31 (others are left out by `ok`).
__m128d whole(__m128d v, __m128d ok) {
    return _mm_cvtepi32_pd(_mm_cvttpd_epi32(_mm_and_pd(v, ok)));
}

__m128d select(__m128d mask, __m128d a, __m128d b) {
    return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
}

// Whether the channels at `from` of the colours at `at` - 1, `at` and `at` + 1 hold the same
// bits.
template <size_t N>
bool threeAlike(const double* colours, const int (&from)[N], size_t at) {
    uint64_t differ = 0;
    for (const int channel : from) {
        uint64_t before, here, after;
        std::memcpy(&before, colours + (at - 1) * 9 + channel, sizeof before);
        std::memcpy(&here, colours + at * 9 + channel, sizeof here);
        std::memcpy(&after, colours + (at + 1) * 9 + channel, sizeof after);
        differ |= (before ^ here) | (here ^ after);
    }
    return differ == 0;
}

void storePair(size_t k, int lanes, const __m128d (&shares)[3], RgbaColor* shown, bool* made) {
    double r[2], g[2], b[2];
    _mm_storeu_pd(r, shares[0]);
    _mm_storeu_pd(g, shares[1]);
    _mm_storeu_pd(b, shares[2]);
    for (int lane = 0; lane < 2; ++lane) {
        made[k + lane] = (lanes >> lane) & 1;
        shown[k + lane] = {r[lane], g[lane], b[lane], 1};
    }
}

// The run's pairs for letters of red, green and blue alone: no white is added and the level is
// full, so shownInLine()'s value is its channel (at most 255, +0 for -0, never not-a-number) and
// the product it cuts is the value itself. Gives the count of colours worked out.
size_t rgbPairs(const double* colours, size_t count, RgbaColor* shown, bool* made) {
    const __m128d zero = _mm_setzero_pd();
    const __m128d top = _mm_set1_pd(255);
    const __m128d one = _mm_set1_pd(1);
    const __m128d apart = _mm_set1_pd(1e-6);
    const int read[] = {Red, Green, Blue};
    size_t k = 0;
    for (; k + 2 <= count; k += 2) {
        // Neighbouring colours often repeat: two that repeat the one before in the channels
        // read take its result.
        if (k > 0 && threeAlike(colours, read, k)) {
            shown[k] = shown[k + 1] = shown[k - 1];
            made[k] = made[k + 1] = made[k - 1];
            continue;
        }
        __m128d ok = zero;
        __m128d shares[3];
        int negative = 0;
        for (int c = 0; c < 3; ++c) {
            const __m128d part = loadPair(colours, read[c], k);
            ok = c == 0 ? within(part) : _mm_and_pd(ok, within(part));
            const __m128d value = _mm_min_pd(_mm_add_pd(part, zero), top);
            // The whole part from 0 on (the cut of the product where that is above 0), +0 below
            // it: a value below 0 is then neither whole nor away from a whole number.
            const __m128d cut = whole(value, _mm_cmpge_pd(value, zero));
            const __m128d kept = _mm_cmpeq_pd(value, cut);
            const __m128d away =
                _mm_and_pd(_mm_cmpgt_pd(_mm_sub_pd(value, cut), apart),
                           _mm_cmpgt_pd(_mm_sub_pd(_mm_add_pd(cut, one), value), apart));
            const __m128d taken = _mm_or_pd(away, kept);
            __m128d divided = zero;
            if (_mm_movemask_pd(taken) != 3) {
                const __m128d scaled = _mm_mul_pd(_mm_div_pd(value, top), top);
                const __m128d fits = _mm_cmplt_pd(scaled, _mm_set1_pd(2147483648.0));
                divided = whole(scaled, fits);
                ok = _mm_and_pd(ok, _mm_or_pd(taken, fits));
                // A quotient cut from below zero takes the long way.
                negative |= _mm_movemask_pd(_mm_andnot_pd(taken, scaled));
            }
            shares[c] = _mm_div_pd(select(taken, cut, divided), top);
        }
        storePair(k, _mm_movemask_pd(ok) & ~negative, shares, shown, made);
    }
    return k;
}

// The run's pairs for any letters, as shownInLine() takes them. Gives the count worked out.
size_t spelledPairs(const double* colours, size_t count, const ChannelLetters& n, RgbaColor* shown,
                    bool* made) {
    const auto load = [colours](int channel, size_t at) { return loadPair(colours, channel, at); };
    const __m128d zero = _mm_setzero_pd();
    const __m128d top = _mm_set1_pd(255);
    const __m128d one = _mm_set1_pd(1);
    const __m128d apart = _mm_set1_pd(1e-6);
    const __m128d farthest = _mm_set1_pd(double(1 << 20));
    size_t k = 0;
    for (; k + 2 <= count; k += 2) {
        // Neighbouring colours often repeat: two that repeat the one before take its result.
        if (k > 0 && sameBits(colours + (k - 1) * 9, colours + k * 9) &&
            sameBits(colours + k * 9, colours + (k + 1) * 9)) {
            shown[k] = shown[k + 1] = shown[k - 1];
            made[k] = made[k + 1] = made[k - 1];
            continue;
        }
        // The channels the letters keep, as shownInLine() takes them.
        __m128d red, green, blue, white, dimmer;
        __m128d ok = _mm_castsi128_pd(_mm_set1_epi32(-1));
        int negative = 0;
        if (n.dimmerOnly) {
            red = green = blue = dimmer = load(Dimmer, k);
            white = zero;
        } else {
            red = n.red ? load(Red, k) : zero;
            green = n.green ? load(Green, k) : zero;
            blue = n.blue ? load(Blue, k) : zero;
            white = n.white ? load(White, k) : zero;
            dimmer = n.dimmer ? load(Dimmer, k) : top;
            // A lit tint channel is added (the long way), one not finite the scalar way.
            if (n.amber) ok = _mm_and_pd(ok, _mm_cmpeq_pd(load(Amber, k), zero));
            if (n.warmWhite) ok = _mm_and_pd(ok, _mm_cmpeq_pd(load(WarmWhite, k), zero));
            if (n.coldWhite) ok = _mm_and_pd(ok, _mm_cmpeq_pd(load(ColdWhite, k), zero));
        }
        ok = _mm_and_pd(ok, _mm_and_pd(_mm_and_pd(within(red), within(green)),
                                       _mm_and_pd(within(blue), within(white))));
        ok = _mm_and_pd(ok, within(dimmer));
        // 255 / 255 is 1 exactly: the full level needs no case of its own.
        const __m128d level = _mm_div_pd(dimmer, top);
        const __m128d full = _mm_cmpeq_pd(level, one);
        const __m128d parts[3] = {red, green, blue};
        __m128d shares[3];
        for (int c = 0; c < 3; ++c) {
            // wholeAtLevel(): the product's whole part away from a whole number, a whole
            // value at full level as it is, else the division's.
            const __m128d value = _mm_min_pd(_mm_add_pd(parts[c], white), top);
            const __m128d near = _mm_mul_pd(value, level);
            const __m128d small =
                _mm_and_pd(_mm_cmpgt_pd(near, zero), _mm_cmplt_pd(near, farthest));
            const __m128d below = whole(near, small);
            const __m128d away = _mm_and_pd(
                small, _mm_and_pd(_mm_cmpgt_pd(_mm_sub_pd(near, below), apart),
                                  _mm_cmpgt_pd(_mm_sub_pd(_mm_add_pd(below, one), near), apart)));
            const __m128d inRange = _mm_and_pd(_mm_cmpge_pd(value, zero), _mm_cmple_pd(value, top));
            const __m128d kept =
                _mm_and_pd(_mm_and_pd(full, inRange), _mm_cmpeq_pd(value, whole(value, inRange)));
            // The division only where a lane needs it.
            __m128d scaled = zero, divided = zero;
            if (_mm_movemask_pd(_mm_or_pd(away, kept)) != 3) {
                scaled = _mm_mul_pd(_mm_mul_pd(_mm_div_pd(value, top), level), top);
                const __m128d fits = _mm_cmplt_pd(scaled, _mm_set1_pd(2147483648.0));
                divided = whole(scaled, fits);
                ok = _mm_and_pd(ok, _mm_or_pd(_mm_or_pd(away, kept), fits));
            }
            // A whole part with its sign set (of -0 or below) takes the long way: its sign
            // is that of the value it was cut from, read as a bit (-0 equals 0).
            negative |= _mm_movemask_pd(select(away, below, select(kept, value, scaled)));
            shares[c] = _mm_div_pd(select(away, below, select(kept, value, divided)), top);
        }
        storePair(k, _mm_movemask_pd(ok) & ~negative, shares, shown, made);
    }
    return k;
}
#endif

}  // namespace

// The tints, checked once while they stay (they never change in practice), not copied and
// looked over again a cell.
inline void ShownColorMemo::knowTints(const ColorTints& tints) {
    if (m_tintsKnown && sameBits(tints, m_tints)) return;
    m_tints = tints;
    m_tintsFinite = finiteTints(tints);
    m_tintsKnown = true;
    m_known = false;
}

RgbaColor ShownColorMemo::of(const ColorMix& c, const ChannelLetters& letters,
                             const ColorTints& tints) {
    // The channels colorForChannels() and the screen form read.
    const Channels channels{{c.red, c.green, c.blue, c.white, c.coldWhite, c.warmWhite, c.amber,
                             c.colorTemperature, c.dimmer}};
    knowTints(tints);
    if (m_known && sameBits(channels, m_channels) &&
        std::memcmp(&letters, &m_letters, sizeof letters) == 0)
        return m_shown;
    // Given back as made, not read back from the memo: a read of the fields just stored one by
    // one would wait for each store to land.
    RgbaColor shown;
    if (!shownInLine(c, letters, m_tintsFinite, shown))
        shown = colorForChannels(c, letters).uiColor(tints);
    m_shown = shown;
    m_channels = channels;
    m_letters = letters;
    m_known = true;
    return shown;
}

bool ShownColorMemo::rgbShortForm(const ChannelLetters& letters, const ColorTints& tints) {
    knowTints(tints);
#if defined(__SSE2__)
    return m_tintsFinite && readsRgbAlone(letters) && WideRuns::inUse();
#else
    (void)letters;
    return false;
#endif
}

void ShownColorMemo::ofRun(const double* colours, size_t count, const ChannelLetters& n,
                           const ColorTints& tints, RgbaColor* shown, bool* made) {
    knowTints(tints);
    size_t k = 0;
#if defined(__SSE2__)
    // The letters are read once a run: a plain RGB fixture's cells take the short form.
    const bool rgb = readsRgbAlone(n);
    if (m_tintsFinite && rgb) {
        // Four at a time where the processor can, the rest two at a time.
        if (WideRuns::inUse()) k = WideRuns::rgbQuads(colours, count, shown, made);
        k += rgbPairs(colours + k * 9, count - k, shown + k, made + k);
    } else if (m_tintsFinite) {
        k = spelledPairs(colours, count, n, shown, made);
    }
#endif
    for (; k < count; ++k) made[k] = false;
}

}  // namespace Plendra
