#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Tarnwick/Fixture.h"

namespace Plendra {

// Each fixture's first place in a list, found once, so that a layout of thousands of views
// stays linear: one table of open addressing, as a map's node for each fixture cost as much
// as the layout itself.
class FixtureFirstPlaces {
public:
    explicit FixtureFirstPlaces(const std::vector<Tarnwick::Fixture::Ref>& fixtures);
    // 0 for a fixture not in the list.
    int64_t of(const Tarnwick::Fixture* fixture) const {
        const Slot& slot = m_slots[find(fixture)];
        return slot.fixture ? slot.place : 0;
    }

private:
    size_t find(const Tarnwick::Fixture* fixture) const {
        size_t at = size_t((uintptr_t(fixture) >> 4) * 0x9E3779B97F4A7C15ull >> 20) & m_mask;
        while (m_slots[at].fixture && m_slots[at].fixture != fixture) at = (at + 1) & m_mask;
        return at;
    }
    struct Slot {
        const Tarnwick::Fixture* fixture = nullptr;
        int64_t place = 0;
    };
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
};

}  // namespace Plendra
