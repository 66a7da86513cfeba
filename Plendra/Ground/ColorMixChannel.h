#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Plendra {

struct ColorMix;

// One channel of a colour mix, in the order of its fields and of the mixing rows.
enum class ColorMixChannel {
    RED,
    GREEN,
    BLUE,
    WHITE,
    COLD_WHITE,
    WARM_WHITE,
    AMBER,
    COLOR_TEMPERATURE,
    DIMMER
};

namespace ColorMixChannels {

inline constexpr std::array<ColorMixChannel, 9> all = {
    ColorMixChannel::RED,        ColorMixChannel::GREEN,
    ColorMixChannel::BLUE,       ColorMixChannel::WHITE,
    ColorMixChannel::COLD_WHITE, ColorMixChannel::WARM_WHITE,
    ColorMixChannel::AMBER,      ColorMixChannel::COLOR_TEMPERATURE,
    ColorMixChannel::DIMMER};

// The channel's text, which is also the store's default channel name.
std::string_view rawValue(ColorMixChannel channel);
// Exact match only: case and spaces count.
std::optional<ColorMixChannel> fromText(std::string_view text);
// The mix's field for the channel.
double ColorMix::*field(ColorMixChannel channel);

}  // namespace ColorMixChannels
}  // namespace Plendra
