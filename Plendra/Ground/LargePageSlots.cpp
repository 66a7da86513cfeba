/*
 * Hands out equal slots, the last one given back first, otherwise the next cut from the current
 * chunk; one mutex guards the list and the bounds.
 */
#include "Ground/LargePageSlots.h"

#include <algorithm>

#include "Ground/LargePageAllocator.h"

namespace Plendra {

namespace {

constexpr size_t kLargestChunk = size_t(2) << 20;

}  // namespace

// Rounds up to whole lines: 1 becomes 64, 100 becomes 128.
LargePageSlots::LargePageSlots(size_t bytes)
    : m_slotBytes((std::max(bytes, sizeof(Free)) + kLine - 1) / kLine * kLine) {}

LargePageSlots::~LargePageSlots() {
    for (const auto& [at, bytes] : m_chunks) largePagesFree(at, bytes, kLine);
}

void* LargePageSlots::take() {
    std::lock_guard lock(m_mutex);
    if (Free* slot = m_free) {
        m_free = slot->next;
        return slot;
    }
    // Also true at first, with both pointers null; a tail shorter than a slot is abandoned.
    if (size_t(m_end - m_next) < m_slotBytes) {
        const size_t bytes = std::max(m_chunkBytes, m_slotBytes);
        m_next = static_cast<char*>(largePagesAllocate(bytes, kLine));
        m_end = m_next + bytes;
        m_chunks.emplace_back(m_next, bytes);
        // From half a megabyte on, straight to a whole large page.
        m_chunkBytes = m_chunkBytes >= kLargestChunk / 4 ? kLargestChunk : m_chunkBytes * 2;
    }
    void* slot = m_next;
    m_next += m_slotBytes;
    return slot;
}

void LargePageSlots::give(void* slot) {
    if (!slot) return;
    std::lock_guard lock(m_mutex);
    // The link overwrites the slot's own bytes.
    m_free = ::new (slot) Free{m_free};
}

}  // namespace Plendra
