#pragma once

#include <array>
#include <cstdint>
#include <mutex>

namespace Plendra {

// One universe's 512 channel values, guarded against the link that sends them.
class DmxUniverseBuffer {
public:
    static constexpr int64_t kSize = 512;

    // A channel outside 0..511 is ignored.
    void setValue(int64_t channel, uint8_t value);
    // Channels first, first + 1, … under one hold of the lock; a negative value leaves
    // its channel as it is, and channels outside 0..511 are ignored.
    void setValues(int64_t first, const int16_t* values, size_t count);
    uint8_t value(int64_t channel) const;
    std::array<uint8_t, kSize> snapshot() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::array<uint8_t, kSize> m_values{};
};

}  // namespace Plendra
