#include "Effects/FixtureFirstPlaces.h"

namespace Plendra {

FixtureFirstPlaces::FixtureFirstPlaces(const std::vector<Tarnwick::Fixture::Ref>& fixtures) {
    // At most half full, so a look-up mostly ends at its first slot.
    size_t size = 16;
    while (size < fixtures.size() * 2) size *= 2;
    m_mask = size - 1;
    m_slots.resize(size);
    for (size_t i = 0; i < fixtures.size(); ++i)
        if (Slot& slot = m_slots[find(fixtures[i].get())]; !slot.fixture)
            slot = {fixtures[i].get(), int64_t(i)};
}

}  // namespace Plendra
