#include "Qorvane/Interfaces/Qor_DmxFrameBatch.h"

#include <algorithm>

#include "Qorvane/Interfaces/Qor_DmxSecurisedBuffer.h"
#include "Qorvane/Interfaces/Qor_DmxUniverse.h"
#include "Wrapper/C/Qor_C_wrapperDmxBatch.h"

namespace Qorvane {

void Qor_DmxFrameBatch::add(const Qor_DmxUniverse& universe, const Qor_DmxSecurisedBuffer& buffer) {
    universes.push_back(universe.getHandle());
    buffers.push_back(buffer.getHandle());
}

void Qor_DmxFrameBatch::clear() {
    universes.clear();
    buffers.clear();
}

bool Qor_DmxFrameBatch::send() const {
    // The library takes a bounded list: a longer one goes in parts.
    bool ok = true;
    for (size_t first = 0; first < universes.size(); first += QOR_DMX_BATCH_MAX) {
        const size_t count = std::min<size_t>(QOR_DMX_BATCH_MAX, universes.size() - first);
        ok = Qor_DmxUniverse_sendDmxBatch(universes.data() + first, buffers.data() + first,
                                          static_cast<uint32_t>(count)) != 0 &&
             ok;
    }
    return ok;
}

}  // namespace Qorvane
