#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Ground/RgbaColor.h"

namespace Plendra {

// One area of the scene wizard with its picks, pre-programmed layers first.
struct WizardAreaCellVM {
    std::string areaName;
    RgbaColor areaColor;
    std::vector<bool> layersSelected;
    int64_t numberLayerSelected = 0;
};

}  // namespace Plendra
