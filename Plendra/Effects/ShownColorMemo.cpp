#include "Effects/ShownColorMemo.h"

#include <cstring>

#include "Effects/ColorEffect.h"

namespace Plendra {

RgbaColor ShownColorMemo::of(const ColorMix& c, const ChannelLetters& letters,
                             const ColorTints& tints) {
    // The channels colorForChannels() and the screen form read.
    const double channels[9] = {c.red,       c.green,     c.blue,  c.white,
                                c.coldWhite, c.warmWhite, c.amber, c.colorTemperature,
                                c.dimmer};
    if (m_known && std::memcmp(channels, m_channels, sizeof channels) == 0 &&
        std::memcmp(&letters, &m_letters, sizeof letters) == 0 &&
        std::memcmp(&tints, &m_tints, sizeof tints) == 0)
        return m_shown;
    m_shown = colorForChannels(c, letters).uiColor(tints);
    std::memcpy(m_channels, channels, sizeof channels);
    m_letters = letters;
    m_tints = tints;
    m_known = true;
    return m_shown;
}

}  // namespace Plendra
