#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace Qorvane {

// How the minutes of a time condition are read.
enum class Qor_NsaSunriseCode : uint32_t {
    Time = 0,     // minutes since midnight
    Sunrise = 1,  // offset from sunrise, negative before it
    Sunset = 2,   // offset from sunset, negative before it
};

// In index order, so that a time type 0 to 2 picks its code.
inline constexpr std::array<Qor_NsaSunriseCode, 3> Qor_NsaSunriseCode_allValues = {
    Qor_NsaSunriseCode::Time, Qor_NsaSunriseCode::Sunrise, Qor_NsaSunriseCode::Sunset};

// Nothing for a raw value that names no code.
constexpr std::optional<Qor_NsaSunriseCode> Qor_NsaSunriseCode_fromRawValue(uint32_t raw) {
    if (raw >= Qor_NsaSunriseCode_allValues.size()) return std::nullopt;
    return Qor_NsaSunriseCode_allValues[raw];
}

constexpr uint32_t Qor_NsaSunriseCode_rawValue(Qor_NsaSunriseCode code) {
    return static_cast<uint32_t>(code);
}

}  // namespace Qorvane
