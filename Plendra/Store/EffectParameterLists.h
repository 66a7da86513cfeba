#pragma once

#include <vector>

#include "Ground/EffectParameterName.h"

namespace Plendra {

// The parameters the sparkle and the chaser effect read from their layer and
// offer for editing, and the rows of their speed-and-time editor (the
// chaser's also serves the curve). Each is made once, on its first read.
const std::vector<EffectParameterName>& sparkleParameters();
const std::vector<EffectParameterName>& chaserParameters();
const std::vector<EffectParameterName>& sparkleSpeedTimeProperties();
const std::vector<EffectParameterName>& chaserSpeedTimeProperties();

}  // namespace Plendra
