#pragma once

#include <cstdint>
#include <string>

namespace Tarnwick {

// A page of a Drune3 show map; it belongs to the zone of index `zoneAffected`.
class Drune3Page {
public:
    explicit Drune3Page(std::string namePage = "Page name") : name(std::move(namePage)) {}
    std::string name;
    std::int64_t zoneAffected = 0;
    std::int64_t index = 0;
};

}  // namespace Tarnwick
