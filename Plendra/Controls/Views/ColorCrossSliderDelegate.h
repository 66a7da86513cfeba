#pragma once

#include "Ground/ColorMix.h"

namespace Plendra {

// Told each colour mix the user makes on a cross colour slider.
class ColorCrossSliderDelegate {
public:
    virtual void crossColorSliderDidChange(const ColorMix& mix) = 0;

protected:
    ~ColorCrossSliderDelegate() = default;
};

}  // namespace Plendra
