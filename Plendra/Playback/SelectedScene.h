#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Playback/EffectLayerValues.h"

namespace Plendra {

class TessaroArea;
class TessaroScene;

// A scene being played: its layers as lifted into the schedule. The stored
// layers keep their times and positions; the offset and lift live here only.
class SelectedScene {
public:
    int64_t sceneIndex = 0;
    int64_t areaIndex = 0;
    // Hundredths of a second.
    int64_t endTime = 0;
    int64_t startTime = 0;
    TessaroArea* area = nullptr;
    TessaroScene* scene = nullptr;
    int16_t loopNumber = 0;
    std::vector<std::shared_ptr<EffectLayerValues>> layers;

    bool operator==(const SelectedScene& other) const {
        return area == other.area && scene == other.scene;
    }
};

}  // namespace Plendra
