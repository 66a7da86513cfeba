#pragma once

#include <cstdint>

#include "Effects/ColorEffect.h"

namespace Plendra {

class EffectEngine;

// The effect of a layer's stored type: 0 basic, 1 rainbow, 2 chaser, 3 curve,
// 4 sparkle, 5 on the matrix effects; anything unknown a plain colour effect.
ColorEffect::Ref makeEffect(EffectEngine& engine, int64_t type);
// The matrix effects by their own number from 0; a plain colour effect for others.
ColorEffect::Ref makeMatrixEffect(EffectEngine& engine, int64_t type);

}  // namespace Plendra
