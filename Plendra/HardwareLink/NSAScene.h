#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HardwareLink/SceneRules.h"

namespace Plendra {

// One scene of the show data: its place in its area and, once generated, its
// 40 ms steps of one byte per show channel.
class NSAScene {
public:
    using Ref = std::shared_ptr<NSAScene>;
    using Step = std::vector<uint8_t>;

    NSAScene(std::string name, int64_t sceneIndex, double sceneTime)
        : name(std::move(name)), sceneIndex(sceneIndex), sceneTime(sceneTime) {}

    std::string name;
    int64_t sceneIndex = 0;
    // Milliseconds.
    double sceneTime = 0;
    std::vector<Step> generatedSceneData;
    // Read from the store when the scene is prepared for generation.
    SceneSettings settings;

    bool operator==(const NSAScene& other) const { return sceneIndex == other.sceneIndex; }
};

}  // namespace Plendra
