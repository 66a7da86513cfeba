/*
 * Accepts a layer's span only when its duration agrees exactly.
 */
#include "Store/LayerSpan.h"

#include <limits>

#include "Store/TessaroLayer.h"

namespace Plendra {

std::optional<int64_t> spanOfDuration(const TessaroLayer& layer) {
    int64_t span = 0;
    // The division bound keeps span * 10 from overflowing; span 250 needs duration 2500.
    if (__builtin_sub_overflow(layer.endTime(), layer.startTime(), &span) || span <= 0 ||
        span > std::numeric_limits<int64_t>::max() / 10 || float(span * 10) != layer.duration())
        return std::nullopt;
    return span;
}

}  // namespace Plendra
