#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Plendra {

// The fifteen effect kinds; a stored layer keeps the kind's index in `allTypes`.
// Indexes 0 to 4 are the plain effects, 5 to 14 the matrix effects.
enum class EffectType {
    BASIC,
    RAINBOW,
    CHASER,
    CURVE,
    SPARKLER,
    SWEEP_MATRIX,
    BURST_MATRIX,
    BUTTERFLY_MATRIX,
    KNIGHTRIDER_MATRIX,
    RANDOMFILL_MATRIX,
    RAIN_MATRIX,
    GRAPH_MATRIX,
    BOUNCING_MATRIX,
    FIRE_MATRIX,
    MATRIX
};

namespace EffectTypes {
const std::vector<EffectType>& allTypes();
// The display name, also the raw value.
const std::string& name(EffectType type);
// Exactly a display name, case-sensitive.
std::optional<EffectType> fromName(std::string_view name);
std::optional<EffectType> fromStored(int64_t index);
int16_t storedIndex(EffectType type);
// The image of a stored kind: its own lower-cased name for the plain kinds, "matrix"
// for every value from 5 up (negative values too).
std::string imageName(int64_t storedType);
}  // namespace EffectTypes

}  // namespace Plendra
