#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Store/ProjectManager.h"

namespace Plendra {

// A custom fixture is named by the letter codes of its channels joined in
// order ("RGBW", "RGBCwWw").
constexpr size_t kMaxFixtureChannels = 32767;

// Every channel type in case order; the parse tries them in this order.
const std::vector<CHANNEL_TYPE>& allFYXChannelTypes();
std::string_view letterCode(CHANNEL_TYPE type);
// Exactly one of the twelve codes, case-sensitive.
std::optional<CHANNEL_TYPE> channelTypeFromCode(std::string_view code);

std::string fixtureTypeString(const std::vector<CHANNEL_TYPE>& channels);

// The channel list a type string names. A two-letter code wins over a
// one-letter code with the same first letter, so "Ww" is warm white and "RGB"
// reads as red, green, blue. A character with which no code begins, or more
// channels than a fixture holds, refuses the whole text.
std::optional<std::vector<CHANNEL_TYPE>> channelTypes(std::string_view fixtureType);

}  // namespace Plendra
