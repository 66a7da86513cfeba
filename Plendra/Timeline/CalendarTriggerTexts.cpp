/*
 * Turns the stored numbers of a calendar trigger into display text, and checks what is typed into
 * the repetition field. Small helpers clamp indexes, split times and write ordinals; the trigger
 * texts combine them with localized words. Month and weekday names come from fixed English lists,
 * while ordinals follow the locale. An empty result means that the part does not apply or its rule
 * is unknown.
 */
#include "Timeline/CalendarTriggerTexts.h"

#include <unicode/locid.h>
#include <unicode/rbnf.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

#include "Ground/LocalizedTexts.h"
#include "Ground/TimeProperty.h"
#include "Ground/TriggerDayType.h"
#include "Ground/TriggerTimeType.h"
#include "Store/TessaroCalendarTrigger.h"
#include "Timeline/CalendarTexts.h"

namespace Plendra {

namespace {

std::string text(std::string_view key) { return localizedText(key); }

// Day indexes are stored from zero, so callers add 1 and get a day from 1 to 31, even for a
// missing or out-of-range value.
int64_t dayIndex(std::optional<int64_t> index) {
    return std::clamp<int64_t>(index.value_or(0), 0, 30);
}

// |t| without overflow for the most negative number.
int64_t magnitude(int64_t t) { return t < 0 ? (t == INT64_MIN ? INT64_MAX : -t) : t; }

}  // namespace

TimeFields timeFieldsOf(int64_t milliseconds) {
    // Dividing by 10 turns milliseconds into the hundredths that are split: -5,400,000 ms becomes
    // 540,000 hundredths, which is 1 hour 30 minutes.
    return timeComponents(magnitude(milliseconds) / 10);
}

std::string ordinalText(int64_t number, const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale where = locale ? icu::Locale(locale) : icu::Locale::getDefault();
    auto format = std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_ORDINAL, where, status);
    // A failed construction is caught before the formatter is used, and a failed format call after
    // it; both give an empty text.
    if (U_FAILURE(status)) return {};
    icu::UnicodeString out;
    format->format(static_cast<int64_t>(number), out, status);
    if (U_FAILURE(status)) return {};
    std::string utf8;
    out.toUTF8String(utf8);
    return utf8;
}

std::string_view monthName(std::optional<int64_t> index) {
    // The clamp must come before the cast, since a negative index would turn into a huge unsigned
    // one.
    return months[size_t(std::clamp<int64_t>(index.value_or(0), 0, 11))];
}

std::string_view weekDayName(std::optional<int64_t> index) {
    return weekDays[size_t(std::clamp<int64_t>(index.value_or(0), 0, 6))];
}

std::string twoDigits(int64_t value) {
    std::string s = std::to_string(value);
    // Negative values are not padded: -5 stays "-5".
    return value >= 0 && value < 10 ? "0" + s : s;
}

std::string hoursMinutesText(int64_t milliseconds) {
    const auto f = timeFieldsOf(milliseconds);
    return twoDigits(f[0]) + ":" + twoDigits(f[1]);
}

std::string triggerTimeText(const TessaroCalendarTrigger& trigger) {
    // A stored number that matches no rule is read as a plain time of day.
    const auto rule = triggerTimeTypeAt(trigger.triggerTimeType()).value_or(TriggerTimeType::TIME);
    const int64_t t = trigger.triggerTime();
    if (rule == TriggerTimeType::TIME) return hoursMinutesText(t);
    std::string out = std::string(triggerTimeTypeText(rule)) + " ";
    // A zero offset shows only the rule's text and its space, with no "+00:00".
    if (t == 0) return out;
    // `hoursMinutesText` drops the sign, so it is put back here: an offset of -5,400,000 ms ends
    // in "-01:30".
    return out + (t < 0 ? "-" : "+") + hoursMinutesText(t);
}

std::string triggerDayText(const TessaroCalendarTrigger& trigger) {
    const auto rule = triggerDayTypeAt(trigger.dayType());
    if (!rule) return {};
    switch (*rule) {
        case TriggerDayType::EVERY_DAY:
            return std::string(triggerDayTypeText(*rule));
        case TriggerDayType::EVERY_WEEK:
            return text("Every") + " " + std::string(weekDayName(trigger.dayParam1()));
        case TriggerDayType::EVERY_WEEK_BETWEEN_DAYS:
            return std::string(weekDayName(trigger.dayParam1())) + " " + text("to") + " " +
                   std::string(weekDayName(trigger.dayParam2()));
        case TriggerDayType::SPECIFIC_DATE:
            // For a specific date the first parameter is the month and the second the day, so 0
            // and 24 read "25th January" in an English locale.
            return ordinalText(dayIndex(trigger.dayParam2()) + 1) + " " +
                   std::string(monthName(trigger.dayParam1()));
    }
    return {};
}

std::string dateRangeText(const TessaroCalendarTrigger& trigger) {
    // The start month decides whether there is a span at all; a specific date shows none even if a
    // start month is stored.
    if (!trigger.startMonth() || trigger.dayType() == int16_t(TriggerDayType::SPECIFIC_DATE))
        return {};
    // Only the every-day rule keeps days of the month: a weekday rule's span is whole months, as
    // the device is given it, whatever days the store still holds.
    const bool days = trigger.dayType() == int16_t(TriggerDayType::EVERY_DAY);
    std::string out = text("From") + " ";
    // The day is left out when absent, so a span can read "From March Until 15th June." with only
    // an end day stored.
    if (days && trigger.startDayOfMonth())
        out += ordinalText(dayIndex(trigger.startDayOfMonth()) + 1) + " ";
    out += std::string(monthName(trigger.startMonth())) + " " + text("Until") + " ";
    if (days && trigger.endDayOfMonth())
        out += ordinalText(dayIndex(trigger.endDayOfMonth()) + 1) + " ";
    // A span without its last month runs to December, as the device and the calendar take it.
    return out + std::string(monthName(trigger.endMonth().value_or(11))) + ".";
}

std::string repeatingText(const TessaroCalendarTrigger& trigger) {
    const auto interval = trigger.repeatingTimeInterval();
    if (!interval) return {};
    // The interval is a duration and the stop a time of day, though both are in ms: 5,400,000
    // gives "01h 30m". A missing stop time shows as 00:00.
    const auto f = timeFieldsOf(*interval);
    return text("Every") + " " + twoDigits(f[0]) + "h " + twoDigits(f[1]) + "m " + text("Until") +
           " " + hoursMinutesText(trigger.repeatingStopTime().value_or(0));
}

std::string dayRuleDescription(const TessaroCalendarTrigger& trigger) {
    const auto rule = triggerDayTypeAt(trigger.dayType());
    // An unknown rule compares unequal here and falls through to `triggerDayText`, which returns
    // an empty text for it.
    if (rule == TriggerDayType::EVERY_WEEK_BETWEEN_DAYS)
        return text("From") + " " + std::string(weekDayName(trigger.dayParam1())) + " - " +
               std::string(weekDayName(trigger.dayParam2()));
    return triggerDayText(trigger);
}

namespace {
constexpr int64_t maxIntervalMinutes = 1440;
bool digitsOnly(std::string_view s) {
    // True for an empty text as well, so callers handle emptiness themselves.
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

bool typedIntervalAllowed(std::string_view before, std::string_view after) {
    // The digit rule comes first and so holds for deletions too.
    if (!digitsOnly(after)) return false;
    // A shorter text skips the limits below, so a value already over the maximum can still be
    // shortened.
    if (after.size() < before.size() || after.empty()) return true;
    if (before.size() > 3) return false;
    if (after.size() > 4) return false;
    int64_t value = 0;
    // At most four digits get this far, so the sum cannot overflow; "144" may become "1440" but
    // not "1441".
    for (const char c : after) value = value * 10 + (c - '0');
    return value <= maxIntervalMinutes;
}

int64_t typedIntervalMinutes(std::string_view text) {
    if (text.empty() || !digitsOnly(text)) return 0;
    int64_t value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
        // Leaving as soon as the limit is passed keeps long digit strings from overflowing:
        // "99999999" stops after four digits and gives 1440.
        if (value > maxIntervalMinutes) return maxIntervalMinutes;
    }
    return value;
}

}  // namespace Plendra
