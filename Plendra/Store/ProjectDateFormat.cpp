/*
 * Converts between seconds and date text with ICU. Both directions build a new formatter for each
 * call through one helper, so nothing is shared between calls. ICU counts in milliseconds, hence
 * the factor of 1000 each way.
 */
#include "Store/ProjectDateFormat.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

namespace Plendra {
namespace {

std::unique_ptr<icu::SimpleDateFormat> formatter(const char* pattern, const std::string& zone) {
    UErrorCode status = U_ZERO_ERROR;
    auto f = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern),
                                                     icu::Locale("en_US_POSIX"), status);
    if (U_FAILURE(status)) return nullptr;
    // The formatter takes ownership of the zone. ICU answers an unknown id with a zone that
    // behaves as GMT, not with an error.
    f->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
    // Strict, so 30 February is refused instead of rolling into March.
    f->setLenient(false);
    return f;
}

}  // namespace

std::string ProjectDateFormat::format(double seconds, const char* pattern,
                                      const std::string& timeZone) {
    auto f = formatter(pattern, timeZone);
    if (!f || !std::isfinite(seconds)) return {};
    icu::UnicodeString text;
    f->format(static_cast<UDate>(seconds * 1000.0), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::optional<double> ProjectDateFormat::parse(const std::string& text, const char* pattern,
                                               const std::string& timeZone) {
    auto f = formatter(pattern, timeZone);
    if (!f) return std::nullopt;
    icu::UnicodeString input = icu::UnicodeString::fromUTF8(text);
    icu::ParsePosition position(0);
    UDate date = f->parse(input, position);
    // Leftover text fails too: "05 Mar 2024 - 10:30x" under kCardPattern stops at 19 of 20.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    return date / 1000.0;
}

}  // namespace Plendra
