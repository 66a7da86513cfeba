#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Ground/ColorMix.h"
#include "Ground/LargePageAllocator.h"

namespace Plendra {

// A layer's colour slots, one a view, with red to white apart from the other five channels:
// most layers leave those five all +0, or +0 with the dimmer 255 (what a red, green and blue
// blend leaves), which a byte a slot tells, so a frame writes and reads 32 bytes a slot (two a
// cache line) and the other five only where they are kept. Compared by their bits: −0 and
// not-a-number are kept as they are.
class ColourSlots {
public:
    // What a blend reads of a colour: its nine channel values.
    struct Colour {
        double red = 0, green = 0, blue = 0, white = 0, coldWhite = 0, warmWhite = 0, amber = 0,
               colorTemperature = 0, dimmer = 0;
        // The colour was mostly just made, field by field: it is read so too, as a read
        // spanning two fields would wait for both of their stores to reach the cache.
        void store(const ColorMix& c) {
            const auto read = [](const double& v) {
                return static_cast<const volatile double&>(v);
            };
            red = read(c.red);
            green = read(c.green);
            blue = read(c.blue);
            white = read(c.white);
            coldWhite = read(c.coldWhite);
            warmWhite = read(c.warmWhite);
            amber = read(c.amber);
            colorTemperature = read(c.colorTemperature);
            dimmer = read(c.dimmer);
        }
    };
    static_assert(sizeof(Colour) == 9 * sizeof(double), "read as nine channels a colour");
    struct alignas(32) Low {
        double red = 0, green = 0, blue = 0, white = 0;
    };
    static_assert(sizeof(Low) == 32, "two slots a cache line");
    // Cold white to the temperature, then the dimmer.
    struct Rest {
        double coldWhite = 0, warmWhite = 0, amber = 0, colorTemperature = 0, dimmer = 0;
    };
    // What a slot's other five are: all +0, all +0 but the dimmer 255, or kept in its Rest.
    enum Kind : uint8_t { kZero = 0, kFullDimmer = 1, kKept = 2 };
    // The five of the kinds not kept, by kind, and the bits of kFullDimmer's dimmer, 255.
    static const Rest kFixed[2];
    static constexpr uint64_t kFullDimmerBits = 0x406fe00000000000ull;

    static Kind kindOf(double coldWhite, double warmWhite, double amber, double temperature,
                       double dimmer) {
        const uint64_t others = bits(coldWhite) | bits(warmWhite) | bits(amber) | bits(temperature);
        if (others != 0) return kKept;
        const uint64_t d = bits(dimmer);
        return d == 0 ? kZero : d == kFullDimmerBits ? kFullDimmer : kKept;
    }

    // One slot, written whole.
    struct Slot {
        Low* low;
        Rest* rest;
        uint8_t* kind;
        void put(const Colour& c) const {
#if defined(__SSE2__)
            _mm_store_pd(&low->red, _mm_set_pd(c.green, c.red));
            _mm_store_pd(&low->blue, _mm_set_pd(c.white, c.blue));
#else
            *low = {c.red, c.green, c.blue, c.white};
#endif
            const Kind k = kindOf(c.coldWhite, c.warmWhite, c.amber, c.colorTemperature, c.dimmer);
            *kind = k;
            if (k == kKept)
                *rest = {c.coldWhite, c.warmWhite, c.amber, c.colorTemperature, c.dimmer};
        }
    };
    // Slots side by side from one on.
    struct Row {
        Low* low = nullptr;
        Rest* rest = nullptr;
        uint8_t* kind = nullptr;
        Row operator+(size_t k) const { return {low + k, rest + k, kind + k}; }
        Slot operator[](size_t k) const { return {low + k, rest + k, kind + k}; }
    };
    // Where a colour's channels are read: red to white from `low`, the other five from `rest`
    // (as Rest lays them). Null `low`: no colour.
    struct Read {
        const double* low = nullptr;
        const double* rest = nullptr;
        explicit operator bool() const { return low != nullptr; }
        Colour colour() const {
            return {low[0], low[1], low[2], low[3], rest[0], rest[1], rest[2], rest[3], rest[4]};
        }
    };
    // Where a layer's slots lie, for readers going over many by their numbers.
    struct Base {
        const Low* low;
        const uint8_t* kind;
        const Rest* rest;
        const double* lowOf(size_t slot) const { return &low[slot].red; }
        // The red of the slot whose red lies `at` doubles from the first slot's.
        const double* lowAt(size_t at) const { return &low->red + at; }
        const double* restOf(size_t slot) const {
            const uint8_t k = kind[slot];
            return &(k == kKept ? rest[slot] : kFixed[k]).coldWhite;
        }
        Read read(size_t slot) const { return {lowOf(slot), restOf(slot)}; }
    };

    size_t size() const { return m_low.size(); }
    // Room for `count` slots in all three at once: when any lacks it, all three move to new
    // room together, the first to a place it did not hold before, so that lows() changes
    // whenever any of them moves (the steady runs compare it alone).
    void reserve(size_t count) {
        if (count <= room()) return;
        const auto moved = [count](auto& items) {
            std::remove_reference_t<decltype(items)> fresh;
            fresh.reserve(count);
            fresh.assign(items.begin(), items.end());
            items.swap(fresh);
        };
        moved(m_low);
        moved(m_rest);
        moved(m_kind);
    }
    // Room for the slots of `views` views at the first slot past the room.
    void roomFor(size_t views) {
        if (m_low.size() == room() && m_low.size() < views) reserve(views);
    }
    // A slot more, all +0.
    void add() {
        if (m_low.size() == room()) reserve(std::max<size_t>(16, 2 * m_low.size()));
        m_low.emplace_back();
        m_rest.emplace_back();
        m_kind.push_back(kZero);
    }
    // Where the slots lie: changes when any of the three moves (reserve()).
    const Low* lows() const { return m_low.data(); }
    Base base() const { return {m_low.data(), m_kind.data(), m_rest.data()}; }
    Row row(size_t slot) { return {&m_low[slot], &m_rest[slot], &m_kind[slot]}; }
    Slot at(size_t slot) { return row(slot)[0]; }
    Read read(size_t slot) const { return base().read(slot); }
    Colour colour(size_t slot) const { return read(slot).colour(); }

private:
    // The slots all three have room for.
    size_t room() const {
        return std::min({m_low.capacity(), m_rest.capacity(), m_kind.capacity()});
    }
    static uint64_t bits(double v) {
        uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    }
    LargePageVector<Low> m_low;
    LargePageVector<Rest> m_rest;
    LargePageVector<uint8_t> m_kind;
};

}  // namespace Plendra
