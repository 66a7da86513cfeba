/*
 * Keeps handlers in a map under rising ids, which gives posts their observing order. The
 * observation handed back owns its entry and erases it when reset, destroyed or assigned over. It
 * holds a plain pointer, so the helper must outlive it.
 */
#include "Controls/NotificationHelper.h"

#include <vector>

#include "Ground/ProcessWide.h"

namespace Plendra {

NotificationHelper& NotificationHelper::shared() {
    return ProcessWide<NotificationHelper>::get("NotificationHelper");
}

NotificationHelper::Observation& NotificationHelper::Observation::operator=(
    Observation&& other) noexcept {
    if (this != &other) {
        reset();
        m_centre = other.m_centre;
        m_id = other.m_id;
        // Without this the moved-from observation would erase the entry in its destructor.
        other.m_centre = nullptr;
    }
    return *this;
}

void NotificationHelper::Observation::reset() {
    if (m_centre) m_centre->m_entries.erase(m_id);
    m_centre = nullptr;
}

NotificationHelper::Observation NotificationHelper::observe(std::string name,
                                                            std::function<void()> handler) {
    const int id = m_next++;
    m_entries[id] = {std::move(name), std::move(handler)};
    return Observation(this, id);
}

void NotificationHelper::post(const std::string& name) {
    // Ids are gathered first because handlers may change the map; one added during the post waits
    // for the next.
    std::vector<int> ids;
    for (const auto& [id, entry] : m_entries)
        if (entry.name == name) ids.push_back(id);
    for (int id : ids) {
        // Looked up again: an earlier handler may have removed this one.
        const auto found = m_entries.find(id);
        if (found == m_entries.end() || !found->second.handler) continue;
        // A copy, so a handler that ends its own observation doesn't destroy the function being
        // run.
        auto handler = found->second.handler;
        handler();
    }
}

size_t NotificationHelper::observerCount(const std::string& name) const {
    size_t n = 0;
    for (const auto& [id, entry] : m_entries) n += entry.name == name ? 1 : 0;
    return n;
}

}  // namespace Plendra
