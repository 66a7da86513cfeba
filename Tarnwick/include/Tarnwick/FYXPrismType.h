#pragma once

#include <cstdint>
#include <optional>

namespace Tarnwick {

enum class FYXPrismType : int64_t {
    NO_PRISM = 0,
    PRISM_2F = 1,
    PRISM_3F = 2,
    PRISM_4F = 3,
    PRISM_5F = 4,
    PRISM_5FC = 5,
    PRISM_3FC = 6,
    PRISM_3FL = 7,
    PRISM_4FC = 8,
    PRISM_4FL = 9,
    PRISM_5FCL = 10,
    PRISM_5FL = 11,
    PRISM_6FL = 12,
    PRISM_8F = 13,
};

// The prism type of a raw value; nothing outside 0 to 13.
inline std::optional<FYXPrismType> prismTypeFromRawValue(int64_t raw) {
    if (raw < 0 || raw > 13) return std::nullopt;
    return static_cast<FYXPrismType>(raw);
}

}  // namespace Tarnwick
