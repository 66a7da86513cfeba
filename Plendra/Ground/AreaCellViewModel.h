#pragma once

#include <cstdint>
#include <string>

#include "Ground/RgbaColor.h"

namespace Plendra {

// One row of the area list.
struct AreaCellViewModel {
    std::string areaName;
    RgbaColor areaColor;
    bool isSlidIn = true;
    int64_t numberFixtures = 0;
};

}  // namespace Plendra
