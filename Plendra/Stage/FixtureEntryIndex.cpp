#include "Stage/FixtureEntryIndex.h"

#include <algorithm>

namespace Plendra {

void FixtureEntryIndex::make(const Entries& entries, uint64_t& passes) {
    ++passes;
    m_slots.clear();
    m_slots.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) m_slots.try_emplace(entries[i].view.get(), i);
    m_madeOf = entries.size();
    m_made = true;
}

const FixtureModel::Entry* FixtureEntryIndex::find(const Entries& entries,
                                                   const TessaroTouchMoveView* view,
                                                   uint64_t& passes) {
    // A list changed since the index was made is indexed again rather than misread.
    if (!m_made || m_madeOf != entries.size()) make(entries, passes);
    auto it = m_slots.find(view);
    if (it != m_slots.end() && entries[it->second].view.get() == view) return &entries[it->second];
    if (it == m_slots.end()) {
        // Not indexed: a view written into a slot since the index was made is still found.
        ++passes;
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const FixtureModel::Entry& e) { return e.view.get() == view; }))
            return nullptr;
    }
    make(entries, passes);
    it = m_slots.find(view);
    return it == m_slots.end() ? nullptr : &entries[it->second];
}

}  // namespace Plendra
