/*
 * Writes edits of one calendar trigger straight through a pointer that loadCalendarTrigger takes
 * from the scene, so calendarTriggerIndex has to be set before that call. Time edits split the
 * stored milliseconds into fields, replace one and join them again without a sign; the sign is put
 * back last. Some changes tell the attached editor through report (the time and its type) or
 * reload (its rows), while the date range, repeating and time type changes send it nothing.
 */
#include "Selection/EditCalendarTriggerViewModel.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "Ground/ProcessWide.h"
#include "Ground/TriggerDayType.h"
#include "Store/TessaroCalendarTrigger.h"
#include "Store/TessaroScene.h"

namespace Plendra {

EditCalendarTriggerViewModel::EditCalendarTriggerViewModel()
    : today([] {
          const time_t now = time(nullptr);
          std::tm local{};
          localtime_r(&now, &local);
          // tm_mon already counts from 0 but tm_mday from 1, so only the day is shifted: 1 March
          // gives {2, 0}.
          return std::pair<int, int>{local.tm_mon, local.tm_mday - 1};
      }) {}

EditCalendarTriggerViewModel& EditCalendarTriggerViewModel::shared() {
    return ProcessWide<EditCalendarTriggerViewModel>::get("EditCalendarTriggerViewModel");
}

void EditCalendarTriggerViewModel::report() {
    // A stored type index that names no time type is reported as TIME, so the editor still gets a
    // usable type.
    if (auto* e = m_editors.get(); e && calendarTrigger)
        e->updateTimeCache(
            calendarTrigger->triggerTime(),
            triggerTimeTypeAt(calendarTrigger->triggerTimeType()).value_or(TriggerTimeType::TIME));
}

void EditCalendarTriggerViewModel::reload() { reloadTableView(); }

void EditCalendarTriggerViewModel::reloadTableView() const {
    if (auto* e = m_editors.get()) e->reloadTableView();
}

void EditCalendarTriggerViewModel::endEditing() const {
    if (auto* e = m_editors.get()) e->endEditing();
}

void EditCalendarTriggerViewModel::loadCalendarTrigger(const TessaroScene* scene) {
    // Cleared first, so a missing scene or an index out of range cannot leave the previously
    // loaded trigger open to edits.
    calendarTrigger = nullptr;
    if (scene) {
        const auto triggers = scene->calendarTriggers();
        if (calendarTriggerIndex >= 0 && calendarTriggerIndex < int64_t(triggers.size()))
            calendarTrigger = triggers[size_t(calendarTriggerIndex)];
    }
    // The editor's cached time is renewed before its rows are. Without a trigger report does
    // nothing, but the reload still goes out so that the screen drops the old one.
    report();
    reload();
}

void EditCalendarTriggerViewModel::selectTimeType(int64_t index, int64_t time, bool negative) {
    if (!calendarTrigger || !triggerTimeTypeAt(index)) return;
    calendarTrigger->setTriggerTimeType(int16_t(index));
    // Expects `time` as a magnitude: 1800000 with `negative` set is stored as -1800000.
    calendarTrigger->setTriggerTime(negative ? -time : time);
}

void EditCalendarTriggerViewModel::switchDateRange(bool on) {
    if (!calendarTrigger) return;
    // One value serves the four bounds, so the switch sets or empties them together: 0 when on,
    // none when off.
    const std::optional<int64_t> value = on ? std::optional<int64_t>(0) : std::nullopt;
    calendarTrigger->setStartDayOfMonth(value);
    calendarTrigger->setStartMonth(value);
    calendarTrigger->setEndDayOfMonth(value);
    calendarTrigger->setEndMonth(value);
}

void EditCalendarTriggerViewModel::switchRepeating(bool on) {
    if (!calendarTrigger) return;
    const std::optional<int64_t> value = on ? std::optional<int64_t>(0) : std::nullopt;
    calendarTrigger->setRepeatingTimeInterval(value);
    calendarTrigger->setRepeatingStopTime(value);
}

void EditCalendarTriggerViewModel::changeDateRange(int64_t startMonth,
                                                   std::optional<int64_t> startDay,
                                                   int64_t endMonth,
                                                   std::optional<int64_t> endDay) {
    if (!calendarTrigger) return;
    calendarTrigger->setStartMonth(startMonth);
    calendarTrigger->setEndMonth(endMonth);
    // Months are stored under any day rule, days only under EVERY_DAY; under another rule the
    // passed days are dropped and the stored ones stay.
    if (calendarTrigger->dayType() != int16_t(TriggerDayType::EVERY_DAY)) return;
    calendarTrigger->setStartDayOfMonth(startDay);
    calendarTrigger->setEndDayOfMonth(endDay);
}

void EditCalendarTriggerViewModel::changeTimeSign(bool negative) {
    if (!calendarTrigger) return;
    const int64_t t = calendarTrigger->triggerTime();
    // The most negative time, from a file, has no positive twin: the largest stands for it.
    if ((t > 0 && negative) || (t < 0 && !negative))
        calendarTrigger->setTriggerTime(t == INT64_MIN ? INT64_MAX : -t);
    report();
}

int64_t EditCalendarTriggerViewModel::replaceTimeField(int64_t milliseconds, int64_t value,
                                                       TimeProperty field) {
    // Fields are split from hundredths of a second: 5400000 ms (1:30) becomes 540000, and with
    // hours set to 2 it joins to 900000, or 9000000 ms (2:30). Milliseconds below 10 are lost in
    // the division.
    TimeFields fields = timeComponents(milliseconds / 10);
    // Fields as the popovers give them; anything else is taken to the nearest bound.
    const auto at = field == TimeProperty::HOURS ? TimeProperty::HOURS : TimeProperty::MINUTES;
    fields[size_t(at)] = std::clamp<int64_t>(value, 0, timePropertyMaximum(at));
    return joinTime(fields) * 10;
}

void EditCalendarTriggerViewModel::changeTriggerTime(int64_t value, TimeProperty field,
                                                     bool negative) {
    if (!calendarTrigger) return;
    // A stored time far past a day is read as two days, so no sum overflows.
    constexpr int64_t most = 2 * 86'400'000;
    int64_t t = calendarTrigger->triggerTime();
    // The range test comes before the negation, so INT64_MIN is never negated. Only the magnitude
    // goes on, and the new sign comes from `negative` alone.
    t = (t < -most || t > most) ? most : (t < 0 ? -t : t);
    const int64_t rebuilt = replaceTimeField(t, value, field);
    calendarTrigger->setTriggerTime(negative ? -rebuilt : rebuilt);
    report();
}

void EditCalendarTriggerViewModel::changeRepeatingStopTime(int64_t value, TimeProperty field) {
    if (!calendarTrigger) return;
    int64_t t = calendarTrigger->repeatingStopTime().value_or(0);
    // An absent stop time counts as 0, and so does a negative one or one beyond two days, where
    // changeTriggerTime would take the two days instead.
    if (t < 0 || t > 2 * 86'400'000) t = 0;
    calendarTrigger->setRepeatingStopTime(replaceTimeField(t, value, field));
}

void EditCalendarTriggerViewModel::selectDayType(int64_t index) {
    if (!calendarTrigger) return;
    const auto rule = triggerDayTypeAt(index);
    // An unknown index returns before anything is written, leaving the old rule with its
    // parameters.
    if (!rule) return;
    calendarTrigger->setDayType(int16_t(index));
    // The two parameters mean different things under each rule, so both are rewritten with it;
    // choosing the same rule again resets them too.
    switch (*rule) {
        case TriggerDayType::EVERY_DAY:
            calendarTrigger->setDayParam1(std::nullopt);
            calendarTrigger->setDayParam2(std::nullopt);
            break;
        case TriggerDayType::SPECIFIC_DATE: {
            // `today` can be replaced from outside, and calling an empty std::function throws, so
            // an empty one falls back to the first day of the first month.
            const auto [month, day] = today ? today() : std::pair<int, int>{0, 0};
            calendarTrigger->setDayParam1(month);
            calendarTrigger->setDayParam2(day);
            break;
        }
        case TriggerDayType::EVERY_WEEK:
            calendarTrigger->setDayParam1(0);
            calendarTrigger->setDayParam2(std::nullopt);
            break;
        case TriggerDayType::EVERY_WEEK_BETWEEN_DAYS:
            calendarTrigger->setDayParam1(0);
            calendarTrigger->setDayParam2(0);
            break;
    }
    reload();
}

}  // namespace Plendra
