#include "Effects/DmxUniverseBuffer.h"

namespace Plendra {

void DmxUniverseBuffer::setValue(int64_t channel, uint8_t value) {
    if (channel < 0 || channel >= kSize) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values[static_cast<size_t>(channel)] = value;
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
