#include <cstring>

#include "Interfaces/Qor_RtcInterface.h"
#include "ObjectModel/DoomsdayDate.h"

namespace {

template <typename T>
int compareFields(const T& a, const T& b) {
    const int left[6] = {a.year, a.month, a.dayOfMonth, a.hours, a.minutes, a.seconds};
    const int right[6] = {b.year, b.month, b.dayOfMonth, b.hours, b.minutes, b.seconds};
    for (int i = 0; i < 6; ++i)
        if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
    return 0;
}

void atTwo(Qor_RtcInterface::RtcData& record, unsigned year) {
    record.year = static_cast<uint16_t>(year);
    record.hours = 2;
    record.minutes = 0;
    record.seconds = 0;
}

}  // namespace

const Qor_RtcInterface::FullDstParamStruct Qor_RtcInterface::NoDst{};

Qor_RtcInterface::RtcData Qor_RtcInterface::RtcData::at(unsigned day, unsigned month, unsigned year,
                                                        unsigned hour, unsigned minute,
                                                        unsigned second) {
    RtcData record;
    record.seconds = static_cast<uint8_t>(second);
    record.minutes = static_cast<uint8_t>(minute);
    record.hours = static_cast<uint8_t>(hour);
    record.dayOfMonth = static_cast<uint8_t>(day);
    record.month = static_cast<uint8_t>(month);
    record.year = static_cast<uint16_t>(year);
    record.weekDay = 255;
    record.dayOfYear = 0xFFFF;
    return record;
}

bool Qor_RtcInterface::RtcData::operator==(const RtcData& other) const {
    return compareFields(*this, other) == 0;
}

bool Qor_RtcInterface::RtcData::operator<(const RtcData& other) const {
    return compareFields(*this, other) < 0;
}

void Qor_RtcInterface::RtcData::toTimeInfo(std::tm* info, bool isDst) const {
    std::memset(info, 0, sizeof *info);
    info->tm_sec = seconds;
    info->tm_min = minutes;
    info->tm_hour = hours;
    info->tm_mday = dayOfMonth;
    info->tm_mon = month - 1;
    info->tm_year = year - 1900;
    info->tm_wday = weekDay;
    info->tm_yday = dayOfYear - 1;
    info->tm_isdst = isDst ? 1 : 0;
}

std::time_t Qor_RtcInterface::RtcData::toEpoch(bool isDst) const {
    std::tm info;
    toTimeInfo(&info, isDst);
    return std::mktime(&info);
}

void Qor_RtcInterface::RtcData::fromEpoch(const std::time_t& time, bool* isDst) {
    std::tm info;
    if (!localtime_r(&time, &info)) return;
    seconds = static_cast<uint8_t>(info.tm_sec);
    minutes = static_cast<uint8_t>(info.tm_min);
    hours = static_cast<uint8_t>(info.tm_hour);
    dayOfMonth = static_cast<uint8_t>(info.tm_mday);
    month = static_cast<uint8_t>(info.tm_mon + 1);
    year = static_cast<uint16_t>(info.tm_year + 1900);
    weekDay = static_cast<uint8_t>(info.tm_wday);
    dayOfYear = static_cast<uint16_t>(info.tm_yday + 1);
    if (isDst) *isDst = info.tm_isdst == 1;
}

const std::vector<Qor_RtcInterface::TimeZoneRecord>& Qor_RtcInterface::TimeZoneList() {
    static const std::vector<TimeZoneRecord> zones = {
        {"GMT", "Greenwich Mean Time", "GMT", 0},
        {"UTC", "Universal Coordinated Time", "GMT", 0},
        {"ECT", "European Central Time", "GMT+1:00", 60},
        {"EET", "Eastern European Time", "GMT+2:00", 120},
        {"ART", "(Arabic) Egypt Standard Time", "GMT+2:00", 120},
        {"EAT", "Eastern African Time", "GMT+3:00", 180},
        {"MET", "Middle East Time", "GMT+3:30", 210},
        {"NET", "Near East Time", "GMT+4:00", 240},
        {"PLT", "Pakistan Lahore Time", "GMT+5:00", 300},
        {"IST", "India Standard Time", "GMT+5:30", 330},
        {"BST", "Bangladesh Standard Time", "GMT+6:00", 360},
        {"VST", "Vietnam Standard Time", "GMT+7:00", 420},
        {"CTT", "China Taiwan Time", "GMT+8:00", 480},
        {"JST", "Japan Standard Time", "GMT+9:00", 540},
        {"ACT", "Australia Central Time", "GMT+9:30", 570},
        {"AET", "Australia Eastern Time", "GMT+10:00", 600},
        {"SST", "Solomon Standard Time", "GMT+11:00", 660},
        {"NST", "New Zealand Standard Time", "GMT+12:00", 720},
        {"MIT", "Midway Islands Time", "GMT-11:00", -660},
        {"HST", "Hawaii Standard Time", "GMT-10:00", -600},
        {"AST", "Alaska Standard Time", "GMT-9:00", -540},
        {"PST", "Pacific Standard Time", "GMT-8:00", -480},
        {"PNT", "Phoenix Standard Time", "GMT-7:00", -420},
        {"MST", "Mountain Standard Time", "GMT-7:00", -420},
        {"CST", "Central Standard Time", "GMT-6:00", -360},
        {"EST", "Eastern Standard Time", "GMT-5:00", -300},
        {"IET", "Indiana Eastern Standard Time", "GMT-5:00", -300},
        {"PRT", "Puerto Rico and US Virgin Islands Time", "GMT-4:00", -240},
        {"CNT", "Canada Newfoundland Time", "GMT-3:30", -210},
        {"AGT", "Argentina Standard Time", "GMT-3:00", -180},
        {"BET", "Brazil Eastern Time", "GMT-3:00", -180},
        {"CAT", "Central African Time", "GMT-1:00", -60},
    };
    return zones;
}

std::vector<Qor_NamedVariant> Qor_RtcInterface::getTimeZoneList() {
    std::vector<Qor_NamedVariant> list;
    for (const TimeZoneRecord& zone : TimeZoneList()) {
        Qor_WString name;
        name.fromUtf8String("(" + zone.gmtLabel + ") " + zone.description);
        list.emplace_back(name, Qor_Variant(static_cast<int>(zone.minutes)));
    }
    return list;
}

int Qor_RtcInterface::getTimeZoneIndex(int minutes) {
    const auto& zones = TimeZoneList();
    for (size_t i = 0; i < zones.size(); ++i)
        if (zones[i].minutes == minutes) return static_cast<int>(i);
    return -1;
}

bool Qor_RtcInterface::computeDstChange(FullDstParamStruct rule, unsigned year, RtcData& start,
                                        RtcData& end) {
    atTwo(start, year);
    atTwo(end, year);
    const int y = static_cast<int>(year);
    DoomsdayDate summer(true);
    summer.SetWeekDay(rule.summerOccurrence, rule.summerWeekDay, rule.summerMonth, y);
    start.dayOfMonth = static_cast<uint8_t>(summer.GetDay());
    start.month = rule.summerMonth;
    DoomsdayDate winter(true);
    winter.SetWeekDay(rule.winterOccurrence, rule.winterWeekDay, rule.winterMonth, y);
    end.dayOfMonth = static_cast<uint8_t>(winter.GetDay());
    end.month = rule.winterMonth;
    return true;
}

bool Qor_RtcInterface::getDstChange(unsigned year, RtcData& start, RtcData& end) {
    if (getAdvancedRtcSupport() >= 2 && isFullDstParam()) {
        FullDstParamStruct rule;
        if (!getFullDstParam(rule)) return false;
        return computeDstChange(rule, year, start, end);
    }
    atTwo(start, year);
    atTwo(end, year);
    return getSimpleDstParam(start.dayOfMonth, start.month, end.dayOfMonth, end.month);
}

bool Qor_RtcInterface::isDst(const RtcData& date) {
    RtcData start, end;
    if (!getDstChange(date.year, start, end)) return false;
    if (!start.dayOfMonth && !start.month && !end.dayOfMonth && !end.month) return false;
    if (start < end) return start < date && date < end;
    return !(end <= date && date <= start);
}

int Qor_RtcInterface::getGmtOffset(const RtcData& date) {
    int zone = 0;
    double latitude = 0, longitude = 0;
    if (!getSunriseSunsetParam(zone, latitude, longitude)) return 0;
    return isDst(date) ? zone + 60 : zone;
}

bool Qor_RtcInterface::getSunriseAndSunset(const RtcData& date, RtcData& sunrise, RtcData& sunset) {
    RtcData noon = date;
    noon.hours = 12;
    noon.minutes = 0;
    noon.seconds = 0;
    int zone = 0;
    double latitude = 0, longitude = 0;
    if (!getSunriseSunsetParam(zone, latitude, longitude)) return false;
    getSunriseAndSunsetAtPos(noon, getGmtOffset(noon), latitude, longitude, sunrise, sunset);
    return true;
}
