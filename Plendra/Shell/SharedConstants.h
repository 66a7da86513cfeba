#pragma once

#include <atomic>
#include <vector>

#include "Ground/EffectParameterName.h"
#include "Store/TessaroFileManager.h"

namespace Plendra {

// Parameter lists of the rainbow and burst effects and their speed-and-time editors,
// and the default fixture-library files in install order; each made once.
const std::vector<EffectParameterName>& rainbowSpeedTimeParameterNames();
const std::vector<EffectParameterName>& rainbowParameterNames();
const std::vector<EffectParameterName>& burstSpeedTimeParameterNames();
const std::vector<EffectParameterName>& burstParameterNames();
const std::vector<BundleFYXFiles>& defaultLibraryFiles();

}  // namespace Plendra
