#include "Effects/ShownColorMemo.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Effects/ColorEffect.h"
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

}  // namespace

RgbaColor ShownColorMemo::of(const ColorMix& c, const ChannelLetters& letters,
                             const ColorTints& tints) {
    // The channels colorForChannels() and the screen form read.
    const Channels channels{{c.red, c.green, c.blue, c.white, c.coldWhite, c.warmWhite, c.amber,
                             c.colorTemperature, c.dimmer}};
    // The tints, checked once while they stay (they never change in practice), not copied and
    // looked over again a cell.
    if (!m_tintsKnown || !sameBits(tints, m_tints)) {
        m_tints = tints;
        m_tintsFinite = finiteTints(tints);
        m_tintsKnown = true;
        m_known = false;
    }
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

}  // namespace Plendra
