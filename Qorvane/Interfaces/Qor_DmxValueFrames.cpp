#include "Qorvane/Interfaces/Qor_DmxValueFrames.h"

#include <algorithm>
#include <limits>

#include "Qorvane/Interfaces/Qor_DmxUniverse.h"
#include "Wrapper/C/Qor_C_wrapperDmxBatch.h"

namespace Qorvane {

void Qor_DmxValueFrames::add(const Qor_DmxUniverse& universe, std::span<const uint8_t> values) {
    add(universe.getHandle(), values);
}

void Qor_DmxValueFrames::add(uint64_t universe, std::span<const uint8_t> values) {
    universes.push_back(universe);
    frames.push_back(values.data());
    // A length past 32 bits is refused by the library as any length past a frame's.
    lengths.push_back(
        uint32_t(std::min<size_t>(values.size(), std::numeric_limits<uint32_t>::max())));
}

void Qor_DmxValueFrames::clear() {
    universes.clear();
    frames.clear();
    lengths.clear();
}

bool Qor_DmxValueFrames::send() const {
    // The library takes a bounded list: a longer one goes in parts.
    bool ok = true;
    for (size_t first = 0; first < universes.size(); first += QOR_DMX_BATCH_MAX) {
        const size_t count = std::min<size_t>(QOR_DMX_BATCH_MAX, universes.size() - first);
        ok = Qor_DmxUniverse_sendDmxFrames(universes.data() + first, frames.data() + first,
                                           lengths.data() + first,
                                           static_cast<uint32_t>(count)) != 0 &&
             ok;
    }
    return ok;
}

}  // namespace Qorvane
