#pragma once

#include <utility>
#include <vector>

namespace Plendra {

class ColorEffect;

// How a view's colour is composed for an effect of one priority from the effects on the
// view: whether any counts, and each counting effect with its weight. It depends on the
// effects' pause, priorities and fade weights, never on their colours, so a frame's pass
// works it out once per list of effects, not once per view.
struct ViewBlendPlan {
    bool any = false;
    std::vector<std::pair<const ColorEffect*, double>> parts;
};

}  // namespace Plendra
