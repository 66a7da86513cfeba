#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "HardwareLink/NSAArea.h"

namespace Plendra {

// The scenes marked for writing, by area, and the progress each generated
// 40 ms step is worth. Main thread, outside generation.
class NSAShowData {
public:
    static constexpr double kStepMs = 40;

    std::vector<NSAArea::Ref> showAreas;
    double totalTimeForAllScenes = 0;
    // Percentage points per generated step: 25 over all the steps of all scenes.
    double progressIncrement = 0;
    int64_t currentTotalShowChannels = 0;

    // `usedAddresses`: the addresses the area's fixtures use, asked when an area after the
    // first joins the show.
    void addShowScene(int64_t areaIndex, int64_t sceneIndex, const std::string& areaName,
                      const std::string& sceneName, double sceneTime,
                      const std::function<std::vector<int64_t>()>& usedAddresses = {});
    void removeShowScene(int64_t areaIndex, int64_t sceneIndex);
    // After a scene of an area was removed: the later ones move up by one.
    void sceneRemoved(int64_t areaIndex, int64_t sceneIndex);
    NSAArea::Ref area(int64_t areaIndex) const;
    void trimToCapacity(int64_t maxAreas, int64_t maxScenes);
    size_t sceneCount() const;
    void sortNSAAreas();
    void clear();
    void updateProgressIncrement();
};

}  // namespace Plendra
