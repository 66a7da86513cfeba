#include "Effects/ShownColorMemo.h"

#include <cstdint>
#include <cstring>

#include "Effects/ColorEffect.h"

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

}  // namespace

RgbaColor ShownColorMemo::of(const ColorMix& c, const ChannelLetters& letters,
                             const ColorTints& tints) {
    // The channels colorForChannels() and the screen form read.
    const Channels channels{{c.red, c.green, c.blue, c.white, c.coldWhite, c.warmWhite, c.amber,
                             c.colorTemperature, c.dimmer}};
    if (m_known && sameBits(channels, m_channels) &&
        std::memcmp(&letters, &m_letters, sizeof letters) == 0 && sameBits(tints, m_tints))
        return m_shown;
    m_shown = colorForChannels(c, letters).uiColor(tints);
    m_channels = channels;
    m_letters = letters;
    m_tints = tints;
    m_known = true;
    return m_shown;
}

}  // namespace Plendra
