#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Qorvane {

class Qor_DmxUniverse;

// The frames of one DMX tick given by their values, sent together as Qor_DmxFrameBatch sends
// buffers holding them (the same bytes), without a library buffer for each. Holds the
// universes' handles and where the values lie: both must live until send returns.
class Qor_DmxValueFrames {
public:
    void add(const Qor_DmxUniverse& universe, std::span<const uint8_t> values);
    // The universe by its handle: a caller keeping it beside its own records spares a read
    // of the universe's object a frame, cold after the pause between ticks.
    void add(uint64_t universe, std::span<const uint8_t> values);
    size_t size() const { return universes.size(); }
    void clear();
    // Sends every frame added, in order; true when each was sent. The list is kept, so a
    // tick over the same universes and values can send it again.
    bool send() const;

private:
    std::vector<uint64_t> universes;
    std::vector<const uint8_t*> frames;
    std::vector<uint32_t> lengths;
};

}  // namespace Qorvane
