#pragma once

#include <vector>

#include "Ground/EffectParameterName.h"

namespace Plendra {

// The speed and time page of the effect editor, as opening a layer for editing fills it.
// The page's model, a level above, answers it.
class SpeedTimeEditor {
public:
    virtual ~SpeedTimeEditor() = default;

    // The rows of an opened effect, each showing the length of the current layer.
    virtual void fill(const std::vector<EffectParameterName>& properties) = 0;
    // A stored layer was retimed on another screen (the timeline beside the page).
    virtual void layerRetimed(const void* storedLayer) = 0;
};

}  // namespace Plendra
