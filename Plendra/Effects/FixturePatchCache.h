#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <vector>

#include "Effects/ChannelLetters.h"
#include "Ground/ColorMix.h"
#include "Ground/LargePageAllocator.h"
#include "Tarnwick/Fixture.h"

namespace Plendra {

// What the output path reads of a library fixture, shared by every effect that
// writes it: its patch, its name and, per channel, the colour value that channel
// takes (none for channels never written). It is read again only after the
// fixture's patch stamp moved, and a frame checks the stamps only when some
// fixture's patch changed since the last check, so a steady patch costs no lock.
class FixturePatchCache {
public:
    // Per channel, the colour value it takes (none: never written). A fixture's first channels
    // are held in place, so a frame reads its patch from one cache line.
    class Channels {
    public:
        using Value = double ColorMix::*;
        // The channels' values by a code each: 0 is none.
        static constexpr size_t kCodes = 9;
        static constexpr Value valueOf(uint8_t code) { return kValues[code]; }
        size_t size() const { return m_size; }
        uint8_t code(size_t k) const { return k < kInline ? m_inline[k] : m_more[k - kInline]; }
        Value operator[](size_t k) const { return kValues[code(k)]; }
        // Red, green and blue, in that order, and nothing else (so three): most cells' patch.
        bool plainRgb() const { return m_plainRgb; }
        void clear() {
            m_size = 0;
            m_plainRgb = false;
            m_more.clear();
        }
        void push_back(Value value);

    private:
        static constexpr size_t kInline = 10;
        static constexpr Value kValues[] = {
            nullptr,           &ColorMix::red,       &ColorMix::green,
            &ColorMix::blue,   &ColorMix::amber,     &ColorMix::white,
            &ColorMix::dimmer, &ColorMix::coldWhite, &ColorMix::warmWhite};
        static_assert(sizeof kValues / sizeof kValues[0] == kCodes, "a value a code");
        // The flag and the first codes first: they stay in the entry's first line.
        bool m_plainRgb = false;
        uint8_t m_inline[kInline] = {};
        uint32_t m_size = 0;
        std::vector<uint8_t> m_more;
    };

    // What each frame reads comes first, in the entry's first cache line.
    struct alignas(64) Patch {
        // The fixture the entry is now for (none: given up). A gone fixture's entry serves
        // another: a caller keeping one checks it is still its fixture's.
        const Tarnwick::Fixture* fixture = nullptr;
        uint64_t frame = 0;
        // The generation the entry was last checked under.
        uint64_t generation = 0;
        int64_t universe = 0;
        int64_t address = 0;
        bool patched = false;
        ChannelLetters letters;
        Channels channels;
        std::string name;
        int64_t mode = -1;
        // The fixture's stamp when read (0: read again).
        uint64_t stamp = 0;
    };

    // Starts a frame: entries are checked again on first use.
    void nextFrame() {
        ++m_frame;
        m_generation = Tarnwick::Fixture::patchGeneration();
    }
    const Patch& patchOf(const Tarnwick::Fixture& fixture);
    // Room for this many fixtures' entries at once (a scene's first frame meets them all).
    void reserve(size_t fixtures) {
        m_places.reserve(fixtures);
        m_roomFor = fixtures;
    }
    // A fixture's entry keeps its place while the fixture lives, so a caller may keep it
    // and read it through refreshed(), which skips the look-up, while it is the fixture's
    // (heldBy). The entries of fixtures gone are given up as new ones come, their places
    // taken again.
    Patch& entryOf(const Tarnwick::Fixture& fixture) {
        auto found = m_places.find(&fixture);
        if (found != m_places.end() && !found->second.gone()) return *found->second.patch;
        return newEntry(fixture);
    }
    static bool heldBy(const Patch& patch, const Tarnwick::Fixture& fixture) {
        return patch.fixture == &fixture;
    }
    // The entries held, those of gone fixtures not yet given up among them.
    size_t size() const { return m_places.size(); }
    // Gives up the entries of the fixtures gone.
    void dropGone();
    const Patch& refreshed(Patch& patch, const Tarnwick::Fixture& fixture) {
        // An entry checked under the frame's generation still holds, and is not written to:
        // a steady frame leaves the entries' lines clean.
        if (holds(patch)) return patch;
        return reread(patch, fixture);
    }
    // Whether refreshed() would give the entry as it is.
    bool holds(const Patch& patch) const {
        return patch.frame == m_frame || patch.generation == m_generation;
    }
    // The patch generation of the frame: an entry checked under it holds while it stays.
    uint64_t generation() const { return m_generation; }

private:
    const Patch& reread(Patch& patch, const Tarnwick::Fixture& fixture);
    Patch& newEntry(const Tarnwick::Fixture& fixture);
    Patch& newPatch();
    // The fixture's life, to tell when its entry may go: a fixture no pointer owns is never
    // given up.
    struct Place {
        Patch* patch = nullptr;
        std::weak_ptr<const Tarnwick::Fixture> life;
        bool owned = false;
        bool gone() const { return owned && life.expired(); }
    };
    using Places = std::pmr::unordered_map<const Tarnwick::Fixture*, Place>;
    Places::iterator giveUp(Places::iterator place);
    // Entries side by side in the order first asked for, in blocks that keep their places:
    // a deque's blocks of an aligned entry hold two, which a scene's first frame would ask
    // for thousands of times. A block holds at least the room asked for, so a scene's
    // entries lie in one, in large pages.
    static constexpr size_t kBlock = 256;
    // The places' nodes come from growing blocks, not one allocated for each of a first
    // frame's thousands of fixtures, and a node given up is taken again.
    std::pmr::monotonic_buffer_resource m_placesMemory;
    std::pmr::unsynchronized_pool_resource m_placesPool{&m_placesMemory};
    Places m_places{&m_placesPool};
    std::vector<LargePageVector<Patch>> m_blocks;
    // Entries given up, taken again before a new one is made.
    std::vector<Patch*> m_free;
    // The places held after the last giving up: twice as many look for gone fixtures again.
    size_t m_heldAtDrop = 0;
    size_t m_entries = 0;
    size_t m_roomFor = 0;
    // The last fixture asked for: its views and its channels ask twice in a row.
    const Tarnwick::Fixture* m_lastFixture = nullptr;
    Patch* m_lastPatch = nullptr;
    uint64_t m_frame = 1;
    uint64_t m_generation = 0;
    // The channel letters of the last name read.
    std::string m_lettersName;
    ChannelLetters m_letters;
    bool m_lettersNamed = false;
};

}  // namespace Plendra
