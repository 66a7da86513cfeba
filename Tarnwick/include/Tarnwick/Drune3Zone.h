#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Tarnwick/Drune3Scene.h"

namespace Tarnwick {

// A zone of a Drune3 show map with its scenes, in page order then scene order.
class Drune3Zone {
public:
    explicit Drune3Zone(std::string nameZone = "Zone name") : name(std::move(nameZone)) {}
    std::vector<std::shared_ptr<Drune3Scene>> scenes;
    std::string name;
    std::int64_t index = 0;
    std::int64_t currentSceneIndex = 0;
};

}  // namespace Tarnwick
