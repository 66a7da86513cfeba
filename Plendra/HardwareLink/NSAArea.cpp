/*
 * Renumbers an area's scenes after a reorder, then sorts them to match.
 */
#include "HardwareLink/NSAArea.h"

#include <algorithm>

namespace Plendra {

void NSAArea::reindexScenes(const std::vector<int64_t>& oldIndexes) {
    for (auto& scene : scenes) {
        auto at = std::find(oldIndexes.begin(), oldIndexes.end(), scene->sceneIndex);
        // With oldIndexes {2, 0, 1}, scene 2 becomes 0; an unlisted scene keeps its index.
        if (at != oldIndexes.end()) scene->sceneIndex = at - oldIndexes.begin();
    }
    sortNSAScenes();
}

void NSAArea::sortNSAScenes() {
    std::stable_sort(scenes.begin(), scenes.end(),
                     [](const auto& a, const auto& b) { return a->sceneIndex < b->sceneIndex; });
}

}  // namespace Plendra
