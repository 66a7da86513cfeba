#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "ObjectModel/Qor_Interface.h"
#include "ObjectModel/Qor_NamedVariant.h"

// A device's real-time clock and the parameters it keeps for it (interface type 8): time
// zone and position for sunrise and sunset, the daylight-saving rules and NTP.
class Qor_RtcInterface : public Qor_Interface {
public:
    struct RtcData {
        uint8_t seconds = 0;
        uint8_t minutes = 0;
        uint8_t hours = 0;
        uint8_t dayOfMonth = 0;
        uint8_t month = 0;  // 1 to 12
        uint16_t year = 0;
        uint8_t weekDay = 0;     // 0 Sunday to 6 Saturday; 255 unknown
        uint16_t dayOfYear = 0;  // from 1; 0xFFFF unknown

        // A record of that date and time, weekday and day of the year unknown (255,
        // 0xFFFF); the record itself stays an aggregate for the callers that brace it.
        static RtcData at(unsigned day, unsigned month, unsigned year, unsigned hour,
                          unsigned minute, unsigned second);
        // By year, month, day, hour, minute, second; weekday and day of the year ignored.
        bool operator==(const RtcData& other) const;
        bool operator!=(const RtcData& other) const { return !(*this == other); }
        bool operator<(const RtcData& other) const;
        bool operator>(const RtcData& other) const { return other < *this; }
        bool operator<=(const RtcData& other) const { return !(*this > other); }
        bool operator>=(const RtcData& other) const { return !(*this < other); }
        void toTimeInfo(std::tm* info, bool isDst) const;
        // Local time of the process's zone (mktime, localtime_r).
        std::time_t toEpoch(bool isDst) const;
        void fromEpoch(const std::time_t& time, bool* isDst);
    };
    // Weekday 0 Sunday to 6 Saturday; occurrence 0 the first such weekday of the month.
    struct FullDstParamStruct {
        uint8_t summerWeekDay = 0;
        uint8_t summerOccurrence = 0;
        uint8_t summerMonth = 0;
        uint8_t winterWeekDay = 0;
        uint8_t winterOccurrence = 0;
        uint8_t winterMonth = 0;
    };
    struct TimeZoneRecord {
        std::string code;
        std::string description;
        std::string gmtLabel;
        int32_t minutes = 0;
    };
    static const FullDstParamStruct NoDst;
    static const std::vector<TimeZoneRecord>& TimeZoneList();

    Qor_RtcInterface() : Qor_Interface(Qor_InterfaceType_Rtc) {}
    std::string getInterfaceName() const override { return "RTC"; }

    virtual bool getRtc(RtcData& data) = 0;
    virtual bool setRtc(const RtcData& data) = 0;
    virtual int getAdvancedRtcSupport() const = 0;
    virtual bool getSunriseSunsetParam(int& timeZone, double& latitude, double& longitude) = 0;
    virtual bool setSunriseSunsetParam(int timeZone, double latitude, double longitude) = 0;
    virtual bool isFullDstParam() const = 0;
    virtual bool getDSTParam(uint8_t& summerDay, uint8_t& summerMonth, uint8_t& winterDay,
                             uint8_t& winterMonth) {
        return getSimpleDstParam(summerDay, summerMonth, winterDay, winterMonth);
    }
    virtual bool getSimpleDstParam(uint8_t& summerDay, uint8_t& summerMonth, uint8_t& winterDay,
                                   uint8_t& winterMonth) = 0;
    virtual bool getFullDstParam(FullDstParamStruct& param) = 0;
    virtual bool setSimpleDstParam(uint8_t summerDay, uint8_t summerMonth, uint8_t winterDay,
                                   uint8_t winterMonth) = 0;
    virtual bool setDSTParam(uint8_t summerDay, uint8_t summerMonth, uint8_t winterDay,
                             uint8_t winterMonth) {
        return setSimpleDstParam(summerDay, summerMonth, winterDay, winterMonth);
    }
    virtual bool setFullDstParam(const FullDstParamStruct& param) = 0;
    virtual bool isSupportedNtp() const = 0;
    virtual bool setNtpServer(bool enabled, const std::string& server) = 0;
    virtual bool getNtpServer(bool& enabled, std::string& server) = 0;
    virtual bool isGetSetRtcAvailable() { return false; }

    // Sunrise and sunset of the date at a place (degrees, north and east positive), in
    // the local clock time of the zone (minutes from GMT, fractions of hours kept);
    // both results copy the date with the time of day set, seconds 0. A coarse
    // formula, within minutes.
    // "(GMT+5:30) India Standard Time" and 330, in table order.
    static std::vector<Qor_NamedVariant> getTimeZoneList();
    // The first zone of that offset; -1 when none.
    static int getTimeZoneIndex(int minutes);
    // The year's changes at 02:00:00 from a full rule; always true.
    static bool computeDstChange(FullDstParamStruct rule, unsigned year, RtcData& start,
                                 RtcData& end);
    // From the stored rule (full where the device keeps one).
    bool getDstChange(unsigned year, RtcData& start, RtcData& end);
    // Strictly between the changes (a southern rule wraps the year); no rule, no DST.
    bool isDst(const RtcData& date);
    // The stored zone, plus 60 in DST; 0 when the device cannot tell.
    int getGmtOffset(const RtcData& date);
    // At the stored place and zone (DST counted) for the date's noon; false, results
    // untouched, when the device cannot tell its parameters.
    bool getSunriseAndSunset(const RtcData& date, RtcData& sunrise, RtcData& sunset);

    static void getSunriseAndSunsetAtPos(const RtcData& date, int timeZoneMinutes, double latitude,
                                         double longitude, RtcData& sunrise, RtcData& sunset);
    // The sun's altitude and azimuth (radians, azimuth from north through east) at the
    // date's clock time; here the longitude counts positive to the west.
    static void getSunLocationAtPos(const RtcData& date, int timeZoneMinutes, double latitude,
                                    double longitude, double& altitude, double& azimuth);

    // Days from 2000-01-01 12:00.
    static double FNday(int year, int month, int day, float hours);
    // Into 0 .. 2 pi.
    static double FNrange(double x);
    // The sun's ecliptic longitude; its mean longitude into meanLongitude.
    static double FNsun(double d, double* meanLongitude);
    // Hour angle of sunrise and sunset; f1 with the sun 6 degrees lower. Polar night
    // clamps like the midnight sun instead of giving no number.
    static double f0(double latitudeDeg, double declination);
    static double f1(double latitudeDeg, double declination);
    static void RaDecHaToAltitudeAzimute(double d, int hour, int minute, int timeZoneMinutes,
                                         double rightAscension, double declination, double latitude,
                                         double longitude, double& altitude, double& azimuth);

private:
    // Right ascension (0 .. 2 pi) and declination of the sun on day d.
    static void pSunEquatorial(double d, double& meanLongitude, double& alpha, double& delta);
};
