#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "Effects/CalendarTriggerRule.h"
#include "Ground/CalendarDates.h"
#include "Store/TessaroCalendarTrigger.h"
#include "Timeline/CalendarTriggerTexts.h"

namespace PlendraFuzz {

// A stored trigger from any bytes (as an imported file may hold it): its
// occurrences in a year are real days in order, and every text of it is made
// without reading past a list; the rest of the bytes as a typed interval.
inline void calendarTriggerOne(const uint8_t* data, size_t size) {
    size_t at = 0;
    auto next = [&]() -> int64_t {
        int64_t v = 0;
        if (at + sizeof v <= size) std::memcpy(&v, data + at, sizeof v);
        at += sizeof v;
        // Mostly small values, so the valid ranges are reached.
        return (v & 1) ? v >> 1 : (v >> 1) % 40;
    };
    auto optional = [&]() -> std::optional<int64_t> {
        if ((next() & 3) == 3) return std::nullopt;
        return next();
    };
    auto check = [](bool ok) {
        if (!ok) std::abort();
    };
    Plendra::TessaroCalendarTrigger t;
    t.setDayType(int16_t(next()));
    t.setTriggerTimeType(int16_t(next()));
    t.setTriggerTime(int64_t(uint64_t(next()) * 60'000u));  // wrapping as the bytes please
    t.setStartMonth(optional());
    t.setEndMonth(optional());
    t.setStartDayOfMonth(optional());
    t.setEndDayOfMonth(optional());
    t.setDayParam1(optional());
    t.setDayParam2(optional());
    t.setRepeatingTimeInterval(optional());
    t.setRepeatingStopTime(optional());
    const int64_t year = 1900 + (next() & 0xff);

    int last = -1;
    for (const auto& [month, day] : Plendra::CalendarTriggerRule::fromStored(t).occurrences(year)) {
        check(month >= 0 && month <= 11);
        check(day >= 0 && day < Plendra::daysInMonth(year, month + 1));
        check(month * 31 + day > last);
        last = month * 31 + day;
    }
    Plendra::triggerTimeText(t);
    Plendra::triggerDayText(t);
    Plendra::dateRangeText(t);
    Plendra::repeatingText(t);
    Plendra::dayRuleDescription(t);

    const std::string_view rest(reinterpret_cast<const char*>(data) + std::min(at, size),
                                size - std::min(at, size));
    const auto minutes = Plendra::typedIntervalMinutes(rest);
    check(minutes >= 0 && minutes <= 1440);
    if (Plendra::typedIntervalAllowed({}, rest)) check(rest.size() <= 4);
}

}  // namespace PlendraFuzz
