#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Ground/RgbaColor.h"

namespace Plendra {

class TessaroLayer;

// One layer the scene wizard offers.
struct WizardLayerCellVM {
    std::string name;
    int64_t typeIndex = 0;
    std::vector<RgbaColor> colors;
    TessaroLayer* layerSelected = nullptr;  // the live preview copy, if any
};

}  // namespace Plendra
