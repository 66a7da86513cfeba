/*
 * Pads numbers and millisecond times to at least two digits for clock text; a number of 10 or more
 * keeps all its digits.
 */
#include "Ground/ClockText.h"

#include <cmath>

namespace Plendra {

std::string twoDigitHundredths(double value) {
    // Negating the comparison makes not-a-number fail it too, so it never reaches the integer
    // cast.
    if (!(value >= 0) || !std::isfinite(value)) return "00";
    const auto whole = static_cast<int64_t>(value);
    return whole <= 9 ? std::string("0").append(std::to_string(whole)) : std::to_string(whole);
}

std::string clockHoursMinutesSeconds(int64_t milliseconds) {
    const int64_t seconds = milliseconds > 0 ? milliseconds / 1000 : 0;
    auto two = [](int64_t v) {
        return v <= 9 ? std::string("0").append(std::to_string(v)) : std::to_string(v);
    };
    return two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
}

}  // namespace Plendra
