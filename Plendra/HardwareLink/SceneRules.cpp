/*
 * Reduces a stored scene to plain values and turns those values into loop counts, port values and
 * time conditions. The two `of` functions read the store entities and check no ranges; the
 * SceneRuleBuilder functions use only the copied values, so they need no entity. Each builder
 * returns nothing when no rule can be made, and writes a reason through `why` if the caller passed
 * one. Stored months, days and weekdays count from 0 and times are in milliseconds, while the
 * results use the numbering described at TimeRule and whole minutes.
 */
#include "HardwareLink/SceneRules.h"

#include <algorithm>

#include "Ground/CalendarDates.h"
#include "Store/StoreEntities.h"

namespace Plendra {

namespace {

constexpr int64_t kDayMs = 24 * 60 * 60 * 1000;
// The device's hour code keeps an offset from sunrise or sunset within 12 hours either side.
constexpr int64_t kSunOffsetMinutes = 720;
constexpr int64_t kLeapYear = 2000;

// Returns false so that a bool check can return it directly; functions returning an optional
// discard it with the comma operator and return nullopt.
bool fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

// An absent value counts as out of range, so optional fields need a presence check before this
// one.
bool inRange(const std::optional<int64_t>& v, int64_t low, int64_t high) {
    return v && *v >= low && *v <= high;
}

// Minutes of a time of day; offsets from sunrise or sunset may be negative.
bool minutesOf(int64_t ms, int64_t type, int32_t* minutes, std::string* why) {
    const int64_t low = type == 0 ? 0 : -kDayMs + 1;
    if (ms < low || ms >= kDayMs) return fail(why, "trigger time out of range");
    *minutes = int32_t(ms / 60000);
    // The limit applies after the division has dropped the seconds towards zero: 43,230,000 ms
    // becomes 720 and passes, 43,260,000 ms becomes 721 and is refused.
    if (type != 0 && (*minutes < -kSunOffsetMinutes || *minutes > kSunOffsetMinutes))
        return fail(why, "offset from sunrise or sunset beyond 12 hours");
    return true;
}

}  // namespace

StoredTrigger StoredTrigger::of(const TessaroCalendarTrigger& t) {
    StoredTrigger s;
    s.dayType = t.dayType();
    s.triggerTimeType = t.triggerTimeType();
    s.triggerTime = t.triggerTime();
    s.startMonth = t.startMonth();
    s.endMonth = t.endMonth();
    s.startDayOfMonth = t.startDayOfMonth();
    s.endDayOfMonth = t.endDayOfMonth();
    s.dayParam1 = t.dayParam1();
    s.dayParam2 = t.dayParam2();
    s.repeatingTimeInterval = t.repeatingTimeInterval();
    s.repeatingStopTime = t.repeatingStopTime();
    return s;
}

SceneSettings SceneSettings::of(const TessaroScene& scene,
                                const std::vector<TessaroScene*>& areaScenes) {
    SceneSettings s;
    s.loop = scene.loop();
    s.port = scene.port();
    if (const TessaroScene* target = scene.jumpToScene()) {
        auto at = std::find(areaScenes.begin(), areaScenes.end(), target);
        // Stays unset when the target is not among the area's scenes, since the position only has
        // meaning within that list.
        if (at != areaScenes.end()) s.jumpTo = at - areaScenes.begin();
    }
    for (const auto* t : scene.calendarTriggers())
        if (t) s.triggers.push_back(StoredTrigger::of(*t));
    return s;
}

std::optional<uint32_t> SceneRuleBuilder::loopCount(int64_t loop, std::string* why) {
    // Zero means no loop rule and leaves `why` untouched, which is how a caller tells it from a
    // refused value.
    if (loop == 0) return std::nullopt;
    if (loop < 0) {
        fail(why, "negative loop " + std::to_string(loop));
        return std::nullopt;
    }
    return uint32_t(loop);
}

std::optional<uint32_t> SceneRuleBuilder::portValue(int64_t port, std::string* why) {
    if (port == 0) return std::nullopt;
    // The library keeps 16 bits of a port.
    if (port < 0 || port - 8 > 0xFFFF) {
        fail(why, "port out of range " + std::to_string(port));
        return std::nullopt;
    }
    // Port 3 gives 4 (bit 2) and port 9 gives 1, the same value as port 1, so the value alone does
    // not tell the two kinds apart.
    if (port <= 8) return uint32_t(1) << (port - 1);
    return uint32_t(port - 8);
}

std::optional<TimeRule> SceneRuleBuilder::timeRule(const StoredTrigger& t, std::string* why) {
    TimeRule r;
    if (t.triggerTimeType < 0 || t.triggerTimeType > 2)
        return fail(why, "trigger time type out of range"), std::nullopt;
    r.sunriseCode = uint32_t(t.triggerTimeType);
    if (!minutesOf(t.triggerTime, t.triggerTimeType, &r.minutes, why)) return std::nullopt;
    const bool repeated = t.repeatingTimeInterval.has_value();
    if (repeated) {
        // At least one full minute, because the division below would otherwise make `every` 0.
        if (!inRange(t.repeatingTimeInterval, 60000, kDayMs - 1))
            return fail(why, "repeating interval out of range"), std::nullopt;
        if (!inRange(t.repeatingStopTime, 0, kDayMs - 1))
            return fail(why, "repeating stop time missing or out of range"), std::nullopt;
        r.every = int32_t(*t.repeatingTimeInterval / 60000);
        r.endMinutes = int32_t(*t.repeatingStopTime / 60000);
    }
    using K = TimeRule::Kind;
    switch (t.dayType) {
        case 0:
            // Without a start month the rule covers every day, and any stored end month or days
            // are ignored.
            if (!t.startMonth) {
                r.kind = repeated ? K::EveryDayRepeated : K::EveryDayAtHour;
                return r;
            }
            {
                // Absent days are the 1st and the 31st, as the calendar and the row show them.
                const auto first = t.startDayOfMonth.value_or(0),
                           last = t.endDayOfMonth.value_or(30);
                if (first < 0 || first > 30 || last < 0 || last > 30)
                    return fail(why, "day of month out of range"), std::nullopt;
                r.startDay = uint32_t(first + 1);
                r.endDay = uint32_t(last + 1);
                break;
            }
        case 1:
            if (!inRange(t.dayParam1, 0, 11) || !inRange(t.dayParam2, 0, 30))
                return fail(why, "date missing or out of range"), std::nullopt;
            // The device would keep a date no year has and never start the scene; 29 February
            // comes in leap years.
            if (*t.dayParam2 >= daysInMonth(kLeapYear, *t.dayParam1 + 1))
                return fail(why, "date that no year has"), std::nullopt;
            r.kind = repeated ? K::SpecificDayRepeated : K::SpecificDayAtHour;
            r.startMonth = uint32_t(*t.dayParam1 + 1);
            r.startDay = uint32_t(*t.dayParam2 + 1);
            return r;
        case 2:
        case 3: {
            // A missing second weekday makes a range of one day.
            const auto& last = t.dayParam2 ? t.dayParam2 : t.dayParam1;
            if (!inRange(t.dayParam1, 0, 6) || !inRange(last, 0, 6))
                return fail(why, "weekday missing or out of range"), std::nullopt;
            // Code 32 belongs to stored weekday 6 and 33 to stored weekday 0: (6 + 1) % 7 = 0, (0
            // + 1) % 7 = 1.
            r.startDay = uint32_t(32 + (*t.dayParam1 + 1) % 7);
            r.endDay = uint32_t(32 + (*last + 1) % 7);
            break;
        }
        default:
            return fail(why, "day type out of range"), std::nullopt;
    }
    // Reached by day types 0, 2 and 3. The order of the months is not checked: stored 10 to 1
    // passes on as 11 to 2.
    if ((t.startMonth && !inRange(t.startMonth, 0, 11)) ||
        (t.endMonth && !inRange(t.endMonth, 0, 11)))
        return fail(why, "month out of range"), std::nullopt;
    r.kind = repeated ? K::Between2DaysRepeated : K::Between2DaysAtHour;
    // Absent months widen the range to the year's start or end, so a weekday trigger without
    // months runs from 1 to 12.
    r.startMonth = t.startMonth ? uint32_t(*t.startMonth + 1) : 1;
    r.endMonth = t.endMonth ? uint32_t(*t.endMonth + 1) : 12;
    return r;
}

}  // namespace Plendra
