#pragma once

#include "Playback/EffectLayerValues.h"

namespace Plendra {

class TessaroLayer;

// The values an effect plays from a stored layer (its colour steps by position),
// and the parameters written back into it.
EffectLayerValues layerValuesOf(const TessaroLayer& layer);
void storeLayerParameters(const EffectLayerValues& values, TessaroLayer& layer);

}  // namespace Plendra
