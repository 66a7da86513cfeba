#pragma once

namespace Plendra {

// How colour steps follow each other; kept for the stored layers, no effect reads it.
enum class ColorEffectAltType { ALTERNATE, STEPS, SINGLE_STEPS, STREAM };

}  // namespace Plendra
