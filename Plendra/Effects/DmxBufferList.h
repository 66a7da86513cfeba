#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <vector>

#include "Effects/DmxUniverseBuffer.h"

namespace Plendra {

// The universe buffers the hardware link sends, index = universe number. The
// effects write into the list as it is at the moment of writing.
class DmxBufferList {
public:
    void resize(size_t universes);
    size_t size() const;
    std::shared_ptr<DmxUniverseBuffer> buffer(size_t universe) const;
    // False, writing nothing, when the universe has no buffer.
    bool setValue(int64_t universe, int64_t channel, uint8_t value);
    // A fixture's run of channels at once (see DmxUniverseBuffer::setValues).
    bool setValues(int64_t universe, int64_t first, const int16_t* values, size_t count);
    // Moves at every resize: a buffer taken under the same generation is still the
    // universe's, so a writer may keep it instead of asking per write.
    uint64_t generation() const { return m_generation.load(std::memory_order_acquire); }

private:
    mutable std::shared_mutex m_mutex;
    std::atomic<uint64_t> m_generation{1};
    std::vector<std::shared_ptr<DmxUniverseBuffer>> m_buffers;
};

}  // namespace Plendra
