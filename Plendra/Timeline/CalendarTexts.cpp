/*
 * Supplies the number lists behind the calendar date pickers: day labels, days in a month and
 * selectable years.
 */
#include "Timeline/CalendarTexts.h"

namespace Plendra {

const std::array<std::string, 31>& monthDays() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const auto days = [] {
        std::array<std::string, 31> out;
        for (size_t i = 0; i < out.size(); ++i) out[i] = std::to_string(i + 1);
        return out;
    }();
    return days;
}

int pickerDaysInMonth(int64_t monthIndex) {
    constexpr std::array<int, 12> days{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (monthIndex < 0 || monthIndex > 11) return 31;
    return days[size_t(monthIndex)];
}

std::vector<int64_t> yearChoices(int64_t firstYear) {
    std::vector<int64_t> out;
    // The bound is inclusive: 2024 gives 2024 to 2034.
    for (int64_t i = 0; i <= 10; ++i) out.push_back(firstYear + i);
    return out;
}

}  // namespace Plendra
