#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Store/ScheduledEffect.h"

namespace Plendra {

// The effects engine as the store calls it: the effect of the layer being edited and
// the effects that play.
class RunningEffects {
public:
    virtual ~RunningEffects() = default;
    // Makes the effect of the current layer (its type and position) the one edited.
    virtual void editLayerEffect(int16_t type, int16_t position) = 0;
    // A layer moved in the scene: its running effect and layer move with it.
    virtual void moveRunningEffects(size_t from, size_t to) = 0;
    // The effect being edited (null: none).
    virtual std::shared_ptr<ScheduledEffect> currentEffect() = 0;
};

}  // namespace Plendra
