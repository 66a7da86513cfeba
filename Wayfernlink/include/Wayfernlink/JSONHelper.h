#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace Wayfernlink {

class JSONHelper {
public:
    // The parsed content of <config folder>/<name>.json, or an empty object
    // when the file is absent, unreadable or not JSON.
    static nlohmann::json openFileAndReadJSON(const std::string& name);
};

}  // namespace Wayfernlink
