/*
 * Splits a millisecond count by integer division into zero-padded fields; the longest form reuses
 * the two shorter ones and appends hundredths.
 */
#include "Ground/DurationFormat.h"

#include <algorithm>

namespace Plendra {

namespace {

std::string twoDigits(int64_t n) {
    return std::string(n < 10 ? "0" : "").append(std::to_string(n));
}

int64_t clamped(int64_t ms) { return std::max<int64_t>(ms, 0); }

}  // namespace

std::string formatHoursMinutes(int64_t ms) {
    ms = clamped(ms);
    return twoDigits((ms / 3600000) % 25) + ":" + twoDigits((ms / 60000) % 60) + ":" +
           twoDigits((ms / 1000) % 60);
}

std::string formatMinutesSeconds(int64_t ms) {
    ms = clamped(ms);
    return twoDigits(ms / 60000) + ":" + twoDigits((ms / 1000) % 60);
}

std::string formatDuration(int64_t ms) {
    ms = clamped(ms);
    // Truncated, not rounded: 1239 ms gives .23.
    std::string cc = std::string(".").append(twoDigits((ms / 10) % 100));
    // Leading fields are left out while zero: 65430 ms has no hours but one minute, so it prints
    // as 01:05.43.
    if ((ms / 3600000) % 25 > 0) return formatHoursMinutes(ms) + cc;
    if ((ms / 60000) % 60 > 0) return formatMinutesSeconds(ms) + cc;
    return twoDigits((ms / 1000) % 60) + cc;
}

}  // namespace Plendra
