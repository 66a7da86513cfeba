#pragma once

#include "Ground/RgbaColor.h"

namespace Plendra {

// The screen tints of the amber and white channels. They never change, so a
// colour's screen form may read them on any thread.
struct ColorTints {
    RgbaColor amber{1.0, 0.6666666666666666, 0.0, 1.0};
    RgbaColor warmWhite{1.0, 1.0, 0.8627450980392157, 1.0};
    RgbaColor coldWhite{0.8862745098039215, 0.9411764705882353, 1.0, 1.0};
};

}  // namespace Plendra
