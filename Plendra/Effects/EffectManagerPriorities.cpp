/*
 * Closes the gaps in the priorities of layers and effects under the effect lock: the numbers in
 * use are gathered from the schedule and the running lists, sorted, and each replaced by its place
 * among them.
 */
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"

namespace Plendra {

int64_t EffectManager::packPriorities() {
    int64_t highest = 0;
    m_engine.effectLock.sync([&] {
        // The running lists and the schedule share layers and effects: each is renumbered once.
        std::vector<LayerRef> layers(scheduleLayers);
        layers.insert(layers.end(), m_runningLayers.begin(), m_runningLayers.end());
        std::vector<ColorEffect::Ref> effects(scheduleEffects);
        effects.insert(effects.end(), m_runningEffects.begin(), m_runningEffects.end());
        const auto once = [](auto& list) {
            // Null entries go first, as the loops below dereference what is left.
            std::erase(list, nullptr);
            std::sort(list.begin(), list.end());
            list.erase(std::unique(list.begin(), list.end()), list.end());
        };
        once(layers);
        once(effects);
        std::vector<int64_t> used;
        for (const auto& l : layers) used.push_back(l->position);
        for (const auto& e : effects) used.push_back(e->priorityNumber);
        std::sort(used.begin(), used.end());
        used.erase(std::unique(used.begin(), used.end()), used.end());
        // A number's place among the distinct ones, from 1: with 2, 5, 5 and 9 in use, 5 becomes
        // 2, 9 becomes 3, and the answer is 3.
        const auto rank = [&](int64_t p) {
            return int64_t(std::lower_bound(used.begin(), used.end(), p) - used.begin()) + 1;
        };
        for (const auto& l : layers) l->position = int16_t(rank(l->position));
        for (const auto& e : effects) e->priorityNumber = int(rank(e->priorityNumber));
        highest = int64_t(used.size());
        m_viewIndexDirty = true;
    });
    return highest;
}

}  // namespace Plendra
