#pragma once

#include "Canvas/RgbaColor.h"

namespace Plendra {

// The display references of the channels that have no red, green or blue part.
class ColorMixingViewModel {
public:
    static ColorMixingViewModel& shared();

    RgbaColor amber{1.0, 191.0 / 255.0, 0.0, 1.0};
    RgbaColor warmWhite{1.0, 216.0 / 255.0, 143.0 / 255.0, 1.0};
    RgbaColor coldWhite{196.0 / 255.0, 1.0, 1.0, 1.0};
};

}  // namespace Plendra
