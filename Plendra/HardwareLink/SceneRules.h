#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Plendra {

class TessaroCalendarTrigger;
class TessaroScene;

// A stored calendar trigger's values, as read from the store.
struct StoredTrigger {
    int64_t dayType = 0;
    int64_t triggerTimeType = 0;
    int64_t triggerTime = 0;
    std::optional<int64_t> startMonth, endMonth, startDayOfMonth, endDayOfMonth;
    std::optional<int64_t> dayParam1, dayParam2;
    std::optional<int64_t> repeatingTimeInterval, repeatingStopTime;

    static StoredTrigger of(const TessaroCalendarTrigger& trigger);
};

// The time condition a trigger becomes. Months 1 to 12, days 1 to 31 or the
// weekday codes 32 to 38; minutes of the day; sunrise code 0 time, 1 sunrise,
// 2 sunset. The repeated forms end at `endMinutes` of the clock every `every`.
struct TimeRule {
    enum class Kind {
        EveryDayAtHour,
        SpecificDayAtHour,
        Between2DaysAtHour,
        EveryDayRepeated,
        SpecificDayRepeated,
        Between2DaysRepeated
    };
    Kind kind = Kind::EveryDayAtHour;
    uint32_t startMonth = 0, startDay = 0, endMonth = 0, endDay = 0;
    int32_t minutes = 0;
    uint32_t sunriseCode = 0;
    int32_t endMinutes = 0;
    int32_t every = 0;

    bool operator==(const TimeRule&) const = default;
};

// A stored scene's settings, read on the main thread before the show is built.
struct SceneSettings {
    int64_t loop = 0;
    int64_t port = 0;
    // The jump target's position in the area's scene list.
    std::optional<int64_t> jumpTo;
    std::vector<StoredTrigger> triggers;

    static SceneSettings of(const TessaroScene& scene,
                            const std::vector<TessaroScene*>& areaScenes);
};

// What the rules of one scene are. Values no rule can be made of skip that
// rule only, with a reason the write's alert names.
class SceneRuleBuilder {
public:
    // Loop count and stop at end, or nothing for 0 and bad values.
    static std::optional<uint32_t> loopCount(int64_t loop, std::string* why = nullptr);
    // The port condition's value: one bit of inputs 1 to 8, then p − 8.
    static std::optional<uint32_t> portValue(int64_t port, std::string* why = nullptr);
    static std::optional<TimeRule> timeRule(const StoredTrigger& trigger,
                                            std::string* why = nullptr);
};

}  // namespace Plendra
