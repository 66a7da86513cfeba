/*
 * Two locks share the work: the list's lock guards which buffers exist, each buffer's own lock
 * guards its values. Value writes therefore take the list lock shared and can run side by side,
 * while resize() takes it exclusively.
 */
#include "Effects/DmxBufferList.h"

#include <mutex>

namespace Plendra {

void DmxBufferList::resize(size_t universes) {
    std::unique_lock lock(m_mutex);
    while (m_buffers.size() > universes) m_buffers.pop_back();
    while (m_buffers.size() < universes) m_buffers.push_back(std::make_shared<DmxUniverseBuffer>());
    // Raised after the list has changed and before the lock is released, so a writer that sees the
    // new number and then asks for a buffer gets it from the new list.
    m_generation.fetch_add(1, std::memory_order_release);
}

size_t DmxBufferList::size() const {
    std::shared_lock lock(m_mutex);
    return m_buffers.size();
}

std::shared_ptr<DmxUniverseBuffer> DmxBufferList::buffer(size_t universe) const {
    std::shared_lock lock(m_mutex);
    return universe < m_buffers.size() ? m_buffers[universe] : nullptr;
}

bool DmxBufferList::setValue(int64_t universe, int64_t channel, uint8_t value) {
    std::shared_lock lock(m_mutex);
    if (universe < 0 || static_cast<uint64_t>(universe) >= m_buffers.size()) return false;
    m_buffers[static_cast<size_t>(universe)]->setValue(channel, value);
    return true;
}

bool DmxBufferList::setValues(int64_t universe, int64_t first, const int16_t* values,
                              size_t count) {
    std::shared_lock lock(m_mutex);
    if (universe < 0 || static_cast<uint64_t>(universe) >= m_buffers.size()) return false;
    m_buffers[static_cast<size_t>(universe)]->setValues(first, values, count);
    return true;
}

}  // namespace Plendra
