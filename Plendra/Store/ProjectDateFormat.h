#pragma once

#include <optional>
#include <string>

namespace Plendra {

// Dates as the project screens and the cloud files write them, through ICU's
// SimpleDateFormat in the POSIX English locale. Seconds are since 1970 UTC;
// a time zone is an ICU zone id ("UTC", "Asia/Kolkata", "GMT-08:00" …).
struct ProjectDateFormat {
    static constexpr const char* kCloudPattern = "yyyy-MM-dd HH:mm:ss Z";
    static constexpr const char* kCardPattern = "dd MMM yyyy - HH:mm";

    static std::string format(double seconds, const char* pattern,
                              const std::string& timeZone = "UTC");
    // The whole text must match the pattern; nothing otherwise.
    static std::optional<double> parse(const std::string& text, const char* pattern,
                                       const std::string& timeZone = "UTC");
};

}  // namespace Plendra
