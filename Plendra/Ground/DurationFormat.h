#pragma once

#include <cstdint>
#include <string>

namespace Plendra {

// Times in milliseconds as the timeline, calendar and show screens print them. Every
// number gets a leading "0" below 10; a negative time prints as 0.
std::string formatDuration(int64_t milliseconds);        // [HH:][MM:]SS.cc
std::string formatHoursMinutes(int64_t milliseconds);    // HH:MM:SS, hours modulo 25
std::string formatMinutesSeconds(int64_t milliseconds);  // MM:SS, minutes not reduced

}  // namespace Plendra
