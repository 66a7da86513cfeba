#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Stage/FixtureModel.h"

namespace Plendra {

// The canvas's entries by view, for many look-ups in one call: made at the first, and made again
// when the list changed size or a slot no longer holds the view it held. A view not found is
// searched for plainly, so an entry replaced in place is still found.
class FixtureEntryIndex {
public:
    using Entries = std::vector<FixtureModel::Entry>;

    // The view's first entry (null: none); `passes` counts each time the list is gone over.
    const FixtureModel::Entry* find(const Entries& entries, const TessaroTouchMoveView* view,
                                    uint64_t& passes);

private:
    void make(const Entries& entries, uint64_t& passes);

    std::unordered_map<const TessaroTouchMoveView*, size_t> m_slots;
    size_t m_madeOf = 0;  // the list's size when they were made
    bool m_made = false;
};

}  // namespace Plendra
