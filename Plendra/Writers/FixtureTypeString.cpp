/*
 * Translates between channel types and their letter codes, for single codes and for whole fixture
 * type strings. The functions share one code table, whose positions are the numeric values of
 * CHANNEL_TYPE.
 */
#include "Writers/FixtureTypeString.h"

#include <array>

namespace Plendra {
namespace {

// The order must match the enumeration, because letterCode indexes by the type's value and
// channelTypeFromCode casts the position back.
constexpr std::array<std::string_view, 12> kCodes = {"R",  "G", "B", "D",  "O",   "Cw",
                                                     "Ww", "W", "A", "Ct", "RGB", "MC"};

}  // namespace

const std::vector<CHANNEL_TYPE>& allFYXChannelTypes() {
    static const std::vector<CHANNEL_TYPE> all = [] {
        std::vector<CHANNEL_TYPE> types;
        for (size_t i = 0; i < kCodes.size(); ++i) types.push_back(static_cast<CHANNEL_TYPE>(i));
        return types;
    }();
    return all;
}

std::string_view letterCode(CHANNEL_TYPE type) { return kCodes[static_cast<size_t>(type)]; }

std::optional<CHANNEL_TYPE> channelTypeFromCode(std::string_view code) {
    for (size_t i = 0; i < kCodes.size(); ++i)
        if (kCodes[i] == code) return static_cast<CHANNEL_TYPE>(i);
    return std::nullopt;
}

std::string fixtureTypeString(const std::vector<CHANNEL_TYPE>& channels) {
    return fixtureTypeDisplayString(channels);
}

std::optional<std::vector<CHANNEL_TYPE>> channelTypes(std::string_view text) {
    std::vector<CHANNEL_TYPE> types;
    while (!text.empty()) {
        bool matched = false;
        for (CHANNEL_TYPE type : allFYXChannelTypes()) {
            std::string_view code = letterCode(type);
            size_t take = 0;
            // With one character left, substr gives just that character, so take is capped by the
            // text's length. "RGBCwWw" is consumed as R, G, B, Cw, Ww; "Ww" is matched whole
            // because its type is tried before "W".
            if (text.substr(0, 2) == code)
                take = std::min<size_t>(2, text.size());
            else if (text.substr(0, 1) == code)
                take = 1;
            if (take == 0) continue;
            types.push_back(type);
            text.remove_prefix(take);
            matched = true;
            break;
        }
        // Nothing begins here: the text would never shrink.
        if (!matched || types.size() > kMaxFixtureChannels) return std::nullopt;
    }
    return types;
}

}  // namespace Plendra
