#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Qorvane {

class Qor_DmxSecurisedBuffer;
class Qor_DmxUniverse;

// The frames of one DMX tick, sent together: the network frames leave in as few system
// calls as the platform allows, with the same bytes as frame-by-frame sends. Holds only
// handles; the universes and buffers must live until send returns.
class Qor_DmxFrameBatch {
public:
    void add(const Qor_DmxUniverse& universe, const Qor_DmxSecurisedBuffer& buffer);
    size_t size() const { return universes.size(); }
    void clear();
    // Sends every frame added, in order; true when each was sent. The list is kept, so a
    // tick over the same universes and buffers can send it again.
    bool send() const;

private:
    std::vector<uint64_t> universes;
    std::vector<uint64_t> buffers;
};

}  // namespace Qorvane
