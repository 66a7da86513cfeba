/*
 * Checks a stored day-rule number before it becomes an enum value, and gives each enum value its
 * display text.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Plendra {

// A calendar trigger's day rule; the stored `dayType` is the position.
enum class TriggerDayType { EVERY_DAY, SPECIFIC_DATE, EVERY_WEEK, EVERY_WEEK_BETWEEN_DAYS };

// Kept in enum order, because the text lookup below uses the enum's value as its index.
inline constexpr std::array<TriggerDayType, 4> triggerDayTypes{
    TriggerDayType::EVERY_DAY, TriggerDayType::SPECIFIC_DATE, TriggerDayType::EVERY_WEEK,
    TriggerDayType::EVERY_WEEK_BETWEEN_DAYS};

constexpr std::optional<TriggerDayType> triggerDayTypeAt(int64_t position) {
    // Position 3 gives EVERY_WEEK_BETWEEN_DAYS; -1 and 4 give nullopt, so the cast to size_t never
    // sees a negative number.
    if (position < 0 || position >= int64_t(triggerDayTypes.size())) return std::nullopt;
    return triggerDayTypes[size_t(position)];
}

constexpr std::string_view triggerDayTypeText(TriggerDayType type) {
    constexpr std::array<std::string_view, 4> texts{"Every day", "Specific date", "Every week",
                                                    "Every week between two days"};
    return texts[size_t(type)];
}

}  // namespace Plendra
