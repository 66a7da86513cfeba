#pragma once

#include "Ground/ColorMix.h"

namespace Plendra {

// The presenter's side of the colour popovers.
class SelectColorDelegate {
public:
    virtual ~SelectColorDelegate() = default;
    virtual void deleteSelectedColor() = 0;
    virtual void selectedColorChanged(const ColorMix& color) = 0;
    // Closed by a touch outside the box.
    virtual void colorSelectionClosed() = 0;
};

}  // namespace Plendra
