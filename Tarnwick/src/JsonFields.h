#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace Tarnwick {

// A member of a JSON object read as a string; `fallback` when missing or of another type.
inline std::string jsonText(const nlohmann::json& object, const char* key, const char* fallback) {
    auto it = object.find(key);
    return (it != object.end() && it->is_string()) ? it->get<std::string>() : fallback;
}

// A member read as a signed 64-bit integer; 0 when missing, of another type or too large.
inline int64_t jsonInteger(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return 0;
    if (it->is_number_unsigned() &&
        it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        return 0;
    }
    return it->get<int64_t>();
}

}  // namespace Tarnwick
