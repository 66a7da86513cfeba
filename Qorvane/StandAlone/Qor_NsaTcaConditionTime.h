#pragma once

#include <cstdint>

#include "Qorvane/StandAlone/Qor_NsaSunriseCode.h"
#include "Qorvane/StandAlone/Qor_NsaTcaCondition.h"

namespace Qorvane {

class Qor_NsaTca;

// Time conditions, counted against a device's time triggers. Months 1 to 12 (0 every
// month); days 1 to 31 of the month or 32 to 38 Sunday to Saturday; the library joins
// them as month * 100 + day. Made for a rule, not yet added to it.

class Qor_NsaTcaConditionTimeEveryDaySpecificHour : public Qor_NsaTcaCondition {
public:
    Qor_NsaTcaConditionTimeEveryDaySpecificHour(const Qor_NsaTca& nsaTca, int32_t minutes,
                                                Qor_NsaSunriseCode sunriseCode);
};

class Qor_NsaTcaConditionTimeSpecificDaySpecificHour : public Qor_NsaTcaCondition {
public:
    Qor_NsaTcaConditionTimeSpecificDaySpecificHour(const Qor_NsaTca& nsaTca, uint32_t month,
                                                   uint32_t day, int32_t minutes,
                                                   Qor_NsaSunriseCode sunriseCode);
};

class Qor_NsaTcaConditionTimeBetween2DaysSpecificHour : public Qor_NsaTcaCondition {
public:
    Qor_NsaTcaConditionTimeBetween2DaysSpecificHour(const Qor_NsaTca& nsaTca,
                                                    uint32_t startingMonth, uint32_t startingDay,
                                                    uint32_t endingMonth, uint32_t endingDay,
                                                    int32_t minutes,
                                                    Qor_NsaSunriseCode sunriseCode);
};

class Qor_NsaTcaConditionTimeEveryDayBetween2HoursRepeatdly : public Qor_NsaTcaCondition {
public:
    Qor_NsaTcaConditionTimeEveryDayBetween2HoursRepeatdly(
        const Qor_NsaTca& nsaTca, int32_t beginMinutes, Qor_NsaSunriseCode beginSunriseCode,
        int32_t endingMinutes, Qor_NsaSunriseCode endingSuriseCode, int32_t repeatedTime);
};

class Qor_NsaTcaConditionTimeSpecificDayBetween2HoursRepeatdly : public Qor_NsaTcaCondition {
public:
    Qor_NsaTcaConditionTimeSpecificDayBetween2HoursRepeatdly(
        const Qor_NsaTca& nsaTca, uint32_t month, uint32_t day, int32_t beginMinutes,
        Qor_NsaSunriseCode beginSunriseCode, int32_t endingMinutes,
        Qor_NsaSunriseCode endingSuriseCode, int32_t repeatedTime);
};

class Qor_NsaTcaConditionTimeBetween2DaysBetween2HoursRepeatdly : public Qor_NsaTcaCondition {
public:
    Qor_NsaTcaConditionTimeBetween2DaysBetween2HoursRepeatdly(
        const Qor_NsaTca& nsaTca, uint32_t startingMonth, uint32_t startingDay,
        uint32_t endingMonth, uint32_t endingDay, int32_t beginMinutes,
        Qor_NsaSunriseCode beginSunriseCode, int32_t endingMinutes,
        Qor_NsaSunriseCode endingSuriseCode, int32_t repeatedTime);
};

}  // namespace Qorvane
