#pragma once

#include <cstdint>
#include <optional>

#include "Store/ProjectManager.h"

namespace Plendra {

// The store's opening a list's edited row was chosen in: its place names a row of that project
// only, and a cloud copy taken meanwhile has other rows there.
class EditedRowOpening {
public:
    explicit EditedRowOpening(const ProjectManager& store) : m_store(store) {}

    void chosen() { m_opening = m_store.projectOpenings(); }
    // The opening a question on the row is asked for: the row's, or the open one's for a row
    // never chosen.
    uint64_t asked() const { return m_opening.value_or(m_store.projectOpenings()); }
    bool stillOpen(uint64_t asked) const { return asked == m_store.projectOpenings(); }
    // Whether the row chosen last is of the project open now; a row never chosen is.
    bool chosenInOpenProject() const { return stillOpen(asked()); }

private:
    const ProjectManager& m_store;
    std::optional<uint64_t> m_opening;
};

}  // namespace Plendra
