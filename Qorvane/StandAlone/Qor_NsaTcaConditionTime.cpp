#include "Qorvane/StandAlone/Qor_NsaTcaConditionTime.h"

#include "Qorvane/StandAlone/Qor_NsaTca.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

namespace {

constexpr uint32_t raw(Qor_NsaSunriseCode code) { return Qor_NsaSunriseCode_rawValue(code); }
constexpr int32_t narrow(uint32_t value) { return static_cast<int32_t>(value); }

}  // namespace

Qor_NsaTcaConditionTimeEveryDaySpecificHour::Qor_NsaTcaConditionTimeEveryDaySpecificHour(
    const Qor_NsaTca& nsaTca, int32_t minutes, Qor_NsaSunriseCode sunriseCode)
    : Qor_NsaTcaCondition(
          Qor_NsaTcaConditionTime_EveryDaySpecificHour(nsaTca.handle, minutes, raw(sunriseCode))) {}

Qor_NsaTcaConditionTimeSpecificDaySpecificHour::Qor_NsaTcaConditionTimeSpecificDaySpecificHour(
    const Qor_NsaTca& nsaTca, uint32_t month, uint32_t day, int32_t minutes,
    Qor_NsaSunriseCode sunriseCode)
    : Qor_NsaTcaCondition(Qor_NsaTcaConditionTime_SpecificDaySpecificHour(
          nsaTca.handle, narrow(month), narrow(day), minutes, raw(sunriseCode))) {}

Qor_NsaTcaConditionTimeBetween2DaysSpecificHour::Qor_NsaTcaConditionTimeBetween2DaysSpecificHour(
    const Qor_NsaTca& nsaTca, uint32_t startingMonth, uint32_t startingDay, uint32_t endingMonth,
    uint32_t endingDay, int32_t minutes, Qor_NsaSunriseCode sunriseCode)
    : Qor_NsaTcaCondition(Qor_NsaTcaConditionTime_TimeBetwween2DaysSpecificHour(
          nsaTca.handle, narrow(startingMonth), narrow(startingDay), narrow(endingMonth),
          narrow(endingDay), minutes, raw(sunriseCode))) {}

Qor_NsaTcaConditionTimeEveryDayBetween2HoursRepeatdly::
    Qor_NsaTcaConditionTimeEveryDayBetween2HoursRepeatdly(
        const Qor_NsaTca& nsaTca, int32_t beginMinutes, Qor_NsaSunriseCode beginSunriseCode,
        int32_t endingMinutes, Qor_NsaSunriseCode endingSuriseCode, int32_t repeatedTime)
    : Qor_NsaTcaCondition(Qor_NsaTcaConditionTime_TimeEveryDayBetween2HoursRepeatedly(
          nsaTca.handle, beginMinutes, raw(beginSunriseCode), endingMinutes, raw(endingSuriseCode),
          repeatedTime)) {}

Qor_NsaTcaConditionTimeSpecificDayBetween2HoursRepeatdly::
    Qor_NsaTcaConditionTimeSpecificDayBetween2HoursRepeatdly(
        const Qor_NsaTca& nsaTca, uint32_t month, uint32_t day, int32_t beginMinutes,
        Qor_NsaSunriseCode beginSunriseCode, int32_t endingMinutes,
        Qor_NsaSunriseCode endingSuriseCode, int32_t repeatedTime)
    : Qor_NsaTcaCondition(Qor_NsaTcaConditionTime_SpecificDayBetween2HoursRepeatedly(
          nsaTca.handle, narrow(month), narrow(day), beginMinutes, raw(beginSunriseCode),
          endingMinutes, raw(endingSuriseCode), repeatedTime)) {}

Qor_NsaTcaConditionTimeBetween2DaysBetween2HoursRepeatdly::
    Qor_NsaTcaConditionTimeBetween2DaysBetween2HoursRepeatdly(
        const Qor_NsaTca& nsaTca, uint32_t startingMonth, uint32_t startingDay,
        uint32_t endingMonth, uint32_t endingDay, int32_t beginMinutes,
        Qor_NsaSunriseCode beginSunriseCode, int32_t endingMinutes,
        Qor_NsaSunriseCode endingSuriseCode, int32_t repeatedTime)
    : Qor_NsaTcaCondition(Qor_NsaTcaConditionTime_TimeBetwween2DaysBetween2HoursRepeatedly(
          nsaTca.handle, narrow(startingMonth), narrow(startingDay), narrow(endingMonth),
          narrow(endingDay), beginMinutes, raw(beginSunriseCode), endingMinutes,
          raw(endingSuriseCode), repeatedTime)) {}

}  // namespace Qorvane
