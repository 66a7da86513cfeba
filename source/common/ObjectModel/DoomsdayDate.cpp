#include "ObjectModel/DoomsdayDate.h"

bool DoomsdayDate::Set(int month, int day, int year, bool annoDomini) {
    _valid = true;
    _month = month;
    _day = day;
    _year = year;
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1) {
        _valid = false;
        return false;
    }
    _gregorian = annoDomini ? Gregorian(month, day, year) : false;
    if (!_valid) return false;
    if (month == 2 && day > (LeapYear(year) ? 29 : 28)) return false;
    if ((month == 4 || month == 6 || month == 9 || month == 11) && day == 31) return false;
    _annoDomini = annoDomini;
    _valid = true;
    return true;
}

bool DoomsdayDate::Gregorian(int month, int day, int year) {
    if (year != 1582) return year > 1582;
    if (month > 10) return true;
    if (month < 10) return false;
    if (day >= 15) return true;
    if (day <= 4) return false;
    _valid = !_strict;
    return !_strict;
}

bool DoomsdayDate::LeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DoomsdayDate::DoomsdayMonth(int month) const {
    static const int doomsdays[12] = {31, 28, 7, 4, 9, 6, 11, 8, 5, 10, 7, 12};
    if (month < 1 || month > 12) return -1;
    if (month <= 2 && LeapYear(_year)) return doomsdays[month - 1] + 1;
    return doomsdays[month - 1];
}

int DoomsdayDate::DoomsdayCentury(int centuryYear) {
    switch (centuryYear % 400) {
        case 0:
            return 2;
        case 100:
            return 0;
        case 200:
            return 5;
        case 300:
            return 3;
        default:
            return -1;
    }
}

int DoomsdayDate::Weekday() {
    if (!_gregorian || !_annoDomini) return -1;
    const int a = DoomsdayMonth(_month);
    const int centuryYear = _year - _year % 100;
    const int anchor = DoomsdayCentury(centuryYear);
    if (anchor < 0 || a < 0) return -1;
    const int day = _day >= a ? _day : a + 7 - (a - _day) % 7;
    const int y = _year - centuryYear;
    const int s = static_cast<int>(static_cast<float>(anchor + y) + static_cast<float>(y / 4));
    _weekday = ((day - a) % 7 + s % 7) % 7;
    return _weekday;
}

bool DoomsdayDate::SetFirst(int weekday, int month, int year) {
    if (month < 1 || month > 12 || year < 1 || weekday < 0 || weekday > 6) return false;
    for (int day = 1; day <= 7; ++day)
        if (Set(month, day, year, true) && Weekday() == weekday) return true;
    return false;
}

bool DoomsdayDate::pSetNth(int weekday, int month, int year, int weeksAfter) {
    if (!SetFirst(weekday, month, year)) return false;
    return Set(month, _day + 7 * weeksAfter, year, true);
}

bool DoomsdayDate::SetSecond(int weekday, int month, int year) {
    if (!SetFirst(weekday, month, year)) return false;
    Set(month, _day + 7, year, true);
    return true;
}

bool DoomsdayDate::SetThird(int weekday, int month, int year) {
    if (!SetFirst(weekday, month, year)) return false;
    Set(month, _day + 14, year, true);
    return true;
}

bool DoomsdayDate::SetFourth(int weekday, int month, int year) {
    if (!SetFirst(weekday, month, year)) return false;
    Set(month, _day + 21, year, true);
    return true;
}

bool DoomsdayDate::SetFifth(int weekday, int month, int year) {
    return pSetNth(weekday, month, year, 4);
}

bool DoomsdayDate::SetWeekDay(int weekOfMonth, int weekday, int month, int year) {
    switch (weekOfMonth) {
        case 1:
            return SetSecond(weekday, month, year);
        case 2:
            return SetThird(weekday, month, year);
        case 3:
            return SetFourth(weekday, month, year);
        case 4:
            return SetFifth(weekday, month, year) || SetFourth(weekday, month, year);
        default:
            return SetFirst(weekday, month, year);
    }
}

std::string DoomsdayDate::WeekdayStr(int weekday) {
    static const char* const names[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};
    return weekday >= 0 && weekday < 7 ? names[weekday] : "Not Valid";
}
