#include "Effects/DmxUniverseBuffer.h"

namespace Plendra {

void DmxUniverseBuffer::setValue(int64_t channel, uint8_t value) {
    if (channel < 0 || channel >= kSize) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values[static_cast<size_t>(channel)] = value;
}

void DmxUniverseBuffer::setValues(int64_t first, const int16_t* values, size_t count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t k = 0; k < count; ++k) {
        const int64_t channel = first + int64_t(k);
        if (values[k] < 0 || channel < 0 || channel >= kSize) continue;
        m_values[static_cast<size_t>(channel)] = static_cast<uint8_t>(values[k]);
    }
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
