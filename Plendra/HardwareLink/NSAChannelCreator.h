#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Plendra {

class TessaroFixture;

// Channel letters ("R", "D", "Cw" …) to the five numbers per show channel the
// stand-alone show takes: type, fade flag, dimmer flag, colour minimum, maximum.
class NSAChannelCreator {
public:
    static constexpr size_t kValuesPerChannel = 5;

    // The settings of one fixture's channels in channel-number order. Channels
    // before a dimmer channel get dimmer flag 0; a fixture without one gets 1.
    static std::vector<uint32_t> channelSettings(const std::vector<std::string>& letters);

    // The settings of every show channel: each fixture's channels at
    // address + cell × channels + position, every other channel the "O" row.
    // Fixtures reaching past the count write only what lies inside it, and a cell's channels
    // past its universe's last channel write nothing, as the live output sends nothing there.
    // A count past the 65535 channels a show holds gives settings for those 65535.
    static std::vector<uint32_t> showSettings(const std::vector<TessaroFixture*>& fixtures,
                                              int64_t channelCount);

    // The show's channel count: the end of the furthest patched fixture.
    static int64_t showChannelCount(const std::vector<TessaroFixture*>& fixtures);

    // A fixture's channel letters, sorted by channel number.
    static std::vector<std::string> lettersOf(const TessaroFixture& fixture);
};

}  // namespace Plendra
