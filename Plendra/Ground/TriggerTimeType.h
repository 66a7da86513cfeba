/*
 * Maps a stored time-rule number to its enum value, or to nullopt outside 0 to 2, and an enum
 * value to its display text.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Plendra {

// A calendar trigger's time rule; the stored `triggerTimeType` is the position.
enum class TriggerTimeType { TIME, SUNRISE, SUNSET };

inline constexpr std::array<TriggerTimeType, 3> triggerTimeTypes{
    TriggerTimeType::TIME, TriggerTimeType::SUNRISE, TriggerTimeType::SUNSET};

constexpr std::optional<TriggerTimeType> triggerTimeTypeAt(int64_t position) {
    if (position < 0 || position >= int64_t(triggerTimeTypes.size())) return std::nullopt;
    return triggerTimeTypes[size_t(position)];
}

constexpr std::string_view triggerTimeTypeText(TriggerTimeType type) {
    // Indexed by the enum's value without a range check, so these must stay in the enum's order.
    constexpr std::array<std::string_view, 3> texts{"Time", "Sunrise", "Sunset"};
    return texts[size_t(type)];
}

}  // namespace Plendra
