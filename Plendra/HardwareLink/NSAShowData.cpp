/*
 * Keeps the list of areas and scenes marked for writing, along with their summed time and the
 * progress one generated step is worth. Adding or removing a scene changes the sum first and then
 * recomputes the increment from it, so that order matters. An area enters the list with its first
 * scene and leaves it with its last.
 */
#include "HardwareLink/NSAShowData.h"

#include <algorithm>
#include <limits>

namespace Plendra {

void NSAShowData::updateProgressIncrement() {
    const double steps = totalTimeForAllScenes / kStepMs;
    // Equals 25 / steps: 10000 ms gives 250 steps of 0.1 points each. With no time there are no
    // steps to share the points, and the result is infinity.
    progressIncrement = steps > 0 ? 50 / steps * 0.5 : std::numeric_limits<double>::infinity();
}

NSAArea::Ref NSAShowData::area(int64_t areaIndex) const {
    for (const auto& a : showAreas)
        if (a->areaIndex == areaIndex) return a;
    return nullptr;
}

void NSAShowData::addShowScene(int64_t areaIndex, int64_t sceneIndex, const std::string& areaName,
                               const std::string& sceneName, double sceneTime,
                               const std::function<std::vector<int64_t>()>& usedAddresses) {
    auto target = area(areaIndex);
    if (!target) {
        target = std::make_shared<NSAArea>(areaName, areaIndex);
        const int64_t count = std::max<int64_t>(currentTotalShowChannels, 0);
        // Area 0 affects every channel; another area starts with none and gets only the addresses
        // its fixtures use. Addresses count from 0 here, so with 512 channels 511 is the last one
        // kept. The mask is built once, when the area joins.
        target->affectedChannels.assign(size_t(count), areaIndex == 0);
        if (areaIndex != 0 && usedAddresses)
            for (int64_t a : usedAddresses())
                if (a >= 0 && a < count) target->affectedChannels[size_t(a)] = true;
        showAreas.push_back(target);
    }
    totalTimeForAllScenes += sceneTime;
    updateProgressIncrement();
    target->scenes.push_back(std::make_shared<NSAScene>(sceneName, sceneIndex, sceneTime));
    for (auto& a : showAreas) a->sortNSAScenes();
}

void NSAShowData::removeShowScene(int64_t areaIndex, int64_t sceneIndex) {
    // Iterating a copy lets the loop erase from `showAreas`, and its references keep each area
    // alive after that.
    const auto snapshot = showAreas;
    for (const auto& a : snapshot) {
        if (a->areaIndex != areaIndex) continue;
        auto at = std::find_if(a->scenes.begin(), a->scenes.end(),
                               [&](const auto& s) { return s->sceneIndex == sceneIndex; });
        if (at != a->scenes.end()) {
            // Read before the erase, which invalidates `at`.
            totalTimeForAllScenes -= (*at)->sceneTime;
            updateProgressIncrement();
            a->scenes.erase(at);
        }
        if (a->scenes.empty()) std::erase(showAreas, a);
    }
    for (auto& a : showAreas) a->sortNSAScenes();
}

void NSAShowData::sceneRemoved(int64_t areaIndex, int64_t sceneIndex) {
    // Closes the gap: once scene 2 is gone, entries 3 and 4 become 2 and 3.
    if (auto a = area(areaIndex))
        for (auto& s : a->scenes)
            if (s->sceneIndex > sceneIndex) --s->sceneIndex;
}

size_t NSAShowData::sceneCount() const {
    size_t n = 0;
    for (const auto& a : showAreas) n += a->scenes.size();
    return n;
}

void NSAShowData::trimToCapacity(int64_t maxAreas, int64_t maxScenes) {
    maxAreas = std::max<int64_t>(maxAreas, 0);
    maxScenes = std::max<int64_t>(maxScenes, 0);
    while (int64_t(showAreas.size()) > maxAreas) showAreas.pop_back();
    // Scenes go from the end of the last area backwards. With areas of 4, 3 and 5 scenes and a
    // limit of 6, the excess is 6: the last area goes whole, leaving 1, and the middle one keeps
    // 2. An area holding exactly the excess is dropped rather than left empty.
    int64_t excess = int64_t(sceneCount()) - maxScenes;
    while (excess > 0 && !showAreas.empty()) {
        auto& last = showAreas.back();
        const int64_t n = int64_t(last->scenes.size());
        if (n > excess) {
            last->scenes.resize(size_t(n - excess));
            break;
        }
        excess -= n;
        showAreas.pop_back();
    }
}

void NSAShowData::sortNSAAreas() {
    std::stable_sort(showAreas.begin(), showAreas.end(),
                     [](const auto& a, const auto& b) { return a->areaIndex < b->areaIndex; });
}

void NSAShowData::clear() {
    showAreas.clear();
    totalTimeForAllScenes = 0;
    updateProgressIncrement();
}

}  // namespace Plendra
