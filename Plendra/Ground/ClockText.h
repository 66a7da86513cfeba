#pragma once

#include <cstdint>
#include <string>

namespace Plendra {

// The clock's texts: a whole number below 10 gets a leading "0"; fractions are
// truncated, and anything not finite or negative prints as "00".
std::string twoDigitHundredths(double value);
// HH:MM:SS of a time in milliseconds; a negative time prints as 00:00:00.
std::string clockHoursMinutesSeconds(int64_t milliseconds);

}  // namespace Plendra
