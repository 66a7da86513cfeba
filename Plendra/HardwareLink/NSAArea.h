#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HardwareLink/NSAScene.h"

namespace Plendra {

// One area of the show data: the channels it drives and its marked scenes,
// kept in scene order.
class NSAArea {
public:
    using Ref = std::shared_ptr<NSAArea>;

    NSAArea(std::string name, int64_t areaIndex) : name(std::move(name)), areaIndex(areaIndex) {}

    std::string name;
    int64_t areaIndex = 0;
    std::vector<NSAScene::Ref> scenes;
    // One flag per show channel.
    std::vector<bool> affectedChannels;

    // After a reorder: for each new position, the scene index that scene had.
    void reindexScenes(const std::vector<int64_t>& oldIndexes);
    void sortNSAScenes();

    bool operator==(const NSAArea& other) const { return areaIndex == other.areaIndex; }
};

}  // namespace Plendra
