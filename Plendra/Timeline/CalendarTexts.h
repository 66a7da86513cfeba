#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Plendra {

// The fixed, unlocalised lists of the calendar-trigger screens; indexes are
// the stored ones (month 0 is January, week day 0 is Monday, day 0 the 1st).
inline constexpr std::array<std::string_view, 12> months{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
inline constexpr std::array<std::string_view, 7> weekDays{
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const std::array<std::string, 31>& monthDays();

// Rows of a specific date's day picker for a month index: February always has
// 29, so the 29th can be chosen for leap years; 31 outside 0 to 11.
int pickerDaysInMonth(int64_t monthIndex);
// The eleven years the year list offers, the current one first.
std::vector<int64_t> yearChoices(int64_t firstYear);

}  // namespace Plendra
