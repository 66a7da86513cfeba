/*
 * Channel values are read and written under one mutex, so a snapshot never shows a run from
 * setValues() half written. Channels out of range are turned away before locking, and value()
 * gives 0 for them.
 */
#include "Effects/DmxUniverseBuffer.h"

#include <algorithm>

namespace Plendra {

void DmxUniverseBuffer::setValue(int64_t channel, uint8_t value) {
    if (channel < 0 || channel >= kSize) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values[static_cast<size_t>(channel)] = value;
}

void DmxUniverseBuffer::setValues(int64_t first, const int16_t* values, size_t count) {
    // The part of the run within 0..511, found before the lock: the loop under it is then one
    // the compiler writes many channels a step.
    if (first >= kSize) return;
    // Negating in unsigned arithmetic also works for the smallest int64_t, which has no positive
    // counterpart. With first = -2 and count = 5, skipped is 2, from is 0 and n is 3; with first =
    // 510 and count = 4, n is 2.
    const size_t skipped = first < 0 ? size_t(0) - size_t(first) : 0;
    if (skipped >= count) return;
    const size_t from = first < 0 ? 0 : size_t(first);
    const size_t n = std::min(count - skipped, size_t(kSize) - from);
    const int16_t* in = values + skipped;
    std::lock_guard<std::mutex> lock(m_mutex);
    uint8_t* out = m_values.data() + from;
    for (size_t k = 0; k < n; ++k) out[k] = in[k] < 0 ? out[k] : static_cast<uint8_t>(in[k]);
}

uint8_t DmxUniverseBuffer::value(int64_t channel) const {
    if (channel < 0 || channel >= kSize) return 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_values[static_cast<size_t>(channel)];
}

std::array<uint8_t, DmxUniverseBuffer::kSize> DmxUniverseBuffer::snapshot() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_values;
}

void DmxUniverseBuffer::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.fill(0);
}

}  // namespace Plendra
