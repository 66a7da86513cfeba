#pragma once

#include <cstdint>
#include <optional>

namespace Plendra {

class TessaroLayer;

// A layer's span in hundredths when its duration is the float of that span, as the time editors
// leave it. Past nine hours the float no longer holds every ten milliseconds: where the duration
// stands for the span, the span is the exact length.
std::optional<int64_t> spanOfDuration(const TessaroLayer& layer);

}  // namespace Plendra
