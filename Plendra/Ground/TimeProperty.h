#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace Plendra {

// A field of a time as the time editors edit it.
enum class TimeProperty { HOURS = 0, MINUTES = 1, SECONDS = 2, HUNDRETHS = 3 };

constexpr std::optional<TimeProperty> timePropertyFromRaw(int64_t raw) {
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<TimeProperty>(raw);
}

// The full scale of each field: 23, 59, 59 and 99.
constexpr int64_t timePropertyMaximum(TimeProperty field) {
    constexpr std::array<int64_t, 4> maxima{23, 59, 59, 99};
    return maxima[size_t(field)];
}

// A time in hundredths of a second as hours, minutes, seconds and hundredths;
// a negative time splits as 0.
using TimeFields = std::array<int64_t, 4>;
constexpr TimeFields timeComponents(int64_t hundredths) {
    const int64_t t = hundredths > 0 ? hundredths : 0;
    const int64_t hours = t / 360'000;
    const int64_t rest = t - hours * 360'000;
    const int64_t minutes = rest / 6'000;
    return {hours, minutes, (rest - minutes * 6'000) / 100, rest % 100};
}
constexpr int64_t joinTime(const TimeFields& f) {
    return f[0] * 360'000 + f[1] * 6'000 + f[2] * 100 + f[3];
}

}  // namespace Plendra
