#include "HardwareLink/NSAChannelCreator.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "Qorvane/StandAlone/Qor_NsaShow.h"
#include "Store/FixtureCells.h"
#include "Store/FixturePatchAddress.h"
#include "Store/StoreEntities.h"

namespace Plendra {

namespace {

constexpr int64_t kUniverseChannels = 512;
constexpr int64_t kMostShowChannels = Qorvane::Qor_NsaShow::kMaxChannelCount;

// The custom-fixture channel descriptions: type, colour minimum and maximum as
// the decimal texts the fixture files carry.
struct Description {
    const char* letters;
    const char* type;
    const char* colorMin;
    const char* colorMax;
};
constexpr Description kDescriptions[] = {
    {"R", "25", "", ""},          {"G", "26", "", ""},
    {"B", "27", "", ""},          {"D", "7", "", ""},
    {"Cw", "31", "", "12910591"}, {"Ww", "31", "", "16766607"},
    {"A", "31", "", "48895"},     {"Ct", "31", "5362175", "16775376"},
    {"O", "0", "", ""},
};
// Every other text, "W" included.
constexpr Description kWhite{"W", "31", "0", "16777215"};

// A text that is not a decimal number of 32 bits gives 0.
uint32_t decimal(const char* text) {
    const std::string_view view(text);
    uint32_t value = 0;
    auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (error != std::errc() || end != view.data() + view.size()) return 0;
    return value;
}

const Description& describe(const std::string& letters) {
    for (const auto& d : kDescriptions)
        if (letters == d.letters) return d;
    return kWhite;
}

void append(std::vector<uint32_t>& out, const std::string& letters, uint32_t dimmerFlag) {
    const Description& d = describe(letters);
    out.insert(out.end(),
               {decimal(d.type), 1, dimmerFlag, decimal(d.colorMin), decimal(d.colorMax)});
}

}  // namespace

std::vector<uint32_t> NSAChannelCreator::channelSettings(const std::vector<std::string>& letters) {
    std::vector<uint32_t> out;
    out.reserve(letters.size() * kValuesPerChannel);
    uint32_t dimmer = std::find(letters.begin(), letters.end(), "D") != letters.end() ? 0 : 1;
    for (const auto& l : letters) {
        if (l == "D") dimmer = 1;
        append(out, l, dimmer);
    }
    return out;
}

std::vector<std::string> NSAChannelCreator::lettersOf(const TessaroFixture& fixture) {
    auto channels = fixture.channel();
    std::stable_sort(channels.begin(), channels.end(), [](const Channel* a, const Channel* b) {
        return a->channelNumber() < b->channelNumber();
    });
    std::vector<std::string> letters;
    letters.reserve(channels.size());
    for (const auto* c : channels) letters.push_back(c->initials().value_or(""));
    return letters;
}

int64_t NSAChannelCreator::showChannelCount(const std::vector<TessaroFixture*>& fixtures) {
    int64_t end = 0;
    for (const auto* f : fixtures) {
        if (!f || !f->patching() || f->address() < 0) continue;
        const int64_t footprint = int64_t(f->channel().size()) * playedCells(*f);
        end = std::max(end, absolutePatchAddress(*f) + footprint);
    }
    return end;
}

std::vector<uint32_t> NSAChannelCreator::showSettings(const std::vector<TessaroFixture*>& fixtures,
                                                      int64_t channelCount) {
    std::vector<uint32_t> out;
    // A stored grid may reach billions of channels; no show holds more than this many.
    channelCount = std::min<int64_t>(channelCount, kMostShowChannels);
    if (channelCount <= 0) return out;
    // Unused channels: the "O" row of a fixture without dimmer.
    std::vector<uint32_t> unused;
    append(unused, "O", 1);
    out.reserve(size_t(channelCount) * kValuesPerChannel);
    for (int64_t c = 0; c < channelCount; ++c) out.insert(out.end(), unused.begin(), unused.end());
    for (const auto* f : fixtures) {
        // An unpatched fixture keeps the address it had, often another fixture's now.
        if (!f || !f->patching() || f->address() < 0) continue;
        const auto letters = lettersOf(*f);
        const auto rows = channelSettings(letters);
        const int64_t cells = playedCells(*f);
        const int64_t n = int64_t(letters.size());
        for (int64_t cell = 0; cell < cells; ++cell) {
            // Each cell plays from its own start; a channel past that universe's end is not
            // sent, so its setting must not land on the next universe's first channels.
            const int64_t start = absolutePatchAddress(*f) + cell * n;
            if (start >= channelCount) break;
            for (int64_t j = 0; j < n; ++j) {
                const int64_t at = start + j;
                if (at < 0 || at >= channelCount ||
                    start % kUniverseChannels + j >= kUniverseChannels)
                    continue;
                std::copy_n(rows.begin() + j * int64_t(kValuesPerChannel), kValuesPerChannel,
                            out.begin() + at * int64_t(kValuesPerChannel));
            }
        }
    }
    return out;
}

}  // namespace Plendra
