#include "Effects/FixturePatchCache.h"

#include <algorithm>
#include <iterator>

#include "Ground/ColorMixChannel.h"

namespace Plendra {

namespace {

double ColorMix::*channelValue(const std::string& name) {
    const auto channel = ColorMixChannels::fromText(name);
    // A temperature channel takes no colour value.
    if (!channel || *channel == ColorMixChannel::COLOR_TEMPERATURE) return nullptr;
    return ColorMixChannels::field(*channel);
}

}  // namespace

void FixturePatchCache::Channels::push_back(Value value) {
    const auto* found = std::find(std::begin(kValues), std::end(kValues), value);
    // A value the table lacks is written as none rather than read past the table.
    const auto code = uint8_t(found == std::end(kValues) ? 0 : found - kValues);
    if (m_size < kInline)
        m_inline[m_size] = code;
    else
        m_more.push_back(code);
    ++m_size;
    m_plainRgb = m_size == 3 && m_inline[0] == 1 && m_inline[1] == 2 && m_inline[2] == 3;
}

FixturePatchCache::Patch& FixturePatchCache::newPatch() {
    if (m_blocks.empty() || m_blocks.back().size() == m_blocks.back().capacity()) {
        // A block never grows past its room, so its entries keep their places.
        m_blocks.emplace_back().reserve(
            std::max(kBlock, m_roomFor > m_entries ? m_roomFor - m_entries : 0));
    }
    ++m_entries;
    return m_blocks.back().emplace_back();
}

FixturePatchCache::Patch& FixturePatchCache::newEntry(const Tarnwick::Fixture& fixture) {
    // A fixture made where a gone one was finds its entry still held.
    if (auto stale = m_places.find(&fixture); stale != m_places.end()) giveUp(stale);
    if (m_places.size() >= std::max(kBlock, 2 * m_heldAtDrop)) dropGone();
    Patch* patch = nullptr;
    if (m_free.empty()) {
        patch = &newPatch();
    } else {
        // Nothing of the fixture it was for: it is read anew.
        patch = m_free.back();
        m_free.pop_back();
        *patch = Patch();
    }
    patch->fixture = &fixture;
    Place place{patch, fixture.weak_from_this(), false};
    place.owned = !place.life.expired();
    m_places.emplace(&fixture, std::move(place));
    return *patch;
}

void FixturePatchCache::dropGone() {
    for (auto it = m_places.begin(); it != m_places.end();) {
        if (!it->second.gone()) {
            ++it;
            continue;
        }
        it = giveUp(it);
    }
    m_heldAtDrop = m_places.size();
}

FixturePatchCache::Places::iterator FixturePatchCache::giveUp(Places::iterator place) {
    Patch* patch = place->second.patch;
    if (m_lastPatch == patch) {
        m_lastFixture = nullptr;
        m_lastPatch = nullptr;
    }
    patch->fixture = nullptr;
    m_free.push_back(patch);
    return m_places.erase(place);
}

const FixturePatchCache::Patch& FixturePatchCache::patchOf(const Tarnwick::Fixture& fixture) {
    if (m_lastFixture == &fixture && heldBy(*m_lastPatch, fixture))
        return refreshed(*m_lastPatch, fixture);
    Patch& patch = entryOf(fixture);
    m_lastFixture = &fixture;
    m_lastPatch = &patch;  // entries keep their place
    return refreshed(patch, fixture);
}

const FixturePatchCache::Patch& FixturePatchCache::reread(Patch& patch,
                                                          const Tarnwick::Fixture& fixture) {
    patch.frame = m_frame;
    if (patch.generation == m_generation) return patch;
    // Taken before the fields: a change made while they are read moves it again.
    const uint64_t stamp = fixture.patchStamp();
    if (stamp == patch.stamp) {
        patch.generation = m_generation;
        return patch;
    }
    // The fields in one reading and the channels without a copy of their list: a scene's
    // first frame reads thousands of patches.
    auto fields = fixture.getPatchFields();
    patch.universe = fields.universe;
    patch.address = fields.address;
    patch.patched = fields.patched;
    if (fields.name != patch.name || patch.mode == -1) {
        // A scene's fixtures mostly share a few names: the letters of the last name read are
        // kept.
        if (!m_lettersNamed || fields.name != m_lettersName) {
            m_letters = ChannelLetters::of(fields.name);
            m_lettersName = fields.name;
            m_lettersNamed = true;
        }
        patch.letters = m_letters;
        patch.name = std::move(fields.name);
    }
    patch.mode = fields.mode;
    patch.channels.clear();
    fixture.forEachChannel([&patch](const Tarnwick::Channel& channel) {
        patch.channels.push_back(channelValue(channel.getName()));
    });
    // A list read while the mode was being changed is short of the mode's count, and is
    // read again.
    const auto& library = fixture.getFYXLibrary();
    const int64_t expected = library ? library->countChannel(patch.mode) : -1;
    const bool whole = int64_t(patch.channels.size()) == expected;
    patch.stamp = whole ? stamp : 0;
    patch.generation = whole ? m_generation : 0;
    return patch;
}

}  // namespace Plendra
