#pragma once

#include <string>

// A date with its weekday by Conway's doomsday rule, for placing the n-th weekday of a
// month. Strict: the ten days the Gregorian reform dropped (5 to 14 October 1582) are no
// dates. Weekdays are 0 Sunday to 6 Saturday; Julian dates have none (-1).
class DoomsdayDate {
public:
    explicit DoomsdayDate(bool strictReform) : _strict(strictReform) {}

    bool Set(int month, int day, int year, bool annoDomini);
    bool Gregorian(int month, int day, int year);
    static bool LeapYear(int year);
    int DoomsdayMonth(int month) const;
    static int DoomsdayCentury(int centuryYear);
    int Weekday();
    bool SetFirst(int weekday, int month, int year);
    bool SetSecond(int weekday, int month, int year);
    bool SetThird(int weekday, int month, int year);
    bool SetFourth(int weekday, int month, int year);
    bool SetFifth(int weekday, int month, int year);
    // Week 0 first … 3 fourth, 4 the fifth or else the fourth (the last); others first.
    bool SetWeekDay(int weekOfMonth, int weekday, int month, int year);
    int GetDay() const { return _day; }
    static std::string WeekdayStr(int weekday);
    std::string WeekdayStr() { return WeekdayStr(Weekday()); }
    bool isValid() const { return _valid; }

private:
    bool pSetNth(int weekday, int month, int year, int weeksAfter);

    int _month = -1;
    int _day = -1;
    int _year = -1;
    int _weekday = -1;
    bool _annoDomini = true;
    bool _gregorian = true;
    bool _valid = true;
    bool _strict;
};
