/*
 * Ties each colour channel to its text and to its member of a colour mix through two tables
 * indexed by the channel's number.
 */
#include "Ground/ColorMixChannel.h"

#include "Ground/ColorMix.h"

namespace Plendra::ColorMixChannels {

namespace {
// Both tables must keep the enum's order: a row moved in one alone would pair a text with another
// channel's field.
constexpr std::array<std::string_view, 9> texts = {
    "Red", "Green", "Blue", "White", "Cold White", "Warm White", "Amber", "Temperature", "Dimmer"};
constexpr std::array<double ColorMix::*, 9> fields = {
    &ColorMix::red,       &ColorMix::green,     &ColorMix::blue,  &ColorMix::white,
    &ColorMix::coldWhite, &ColorMix::warmWhite, &ColorMix::amber, &ColorMix::colorTemperature,
    &ColorMix::dimmer};
}  // namespace

std::string_view rawValue(ColorMixChannel channel) { return texts[size_t(channel)]; }

std::optional<ColorMixChannel> fromText(std::string_view text) {
    for (auto channel : all)
        if (texts[size_t(channel)] == text) return channel;
    return std::nullopt;
}

double ColorMix::*field(ColorMixChannel channel) { return fields[size_t(channel)]; }

}  // namespace Plendra::ColorMixChannels
