#pragma once

#include <cstdint>
#include <string>

#include "Qor_Interface.h"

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
        uint8_t weekDay = 0;
        uint16_t dayOfYear = 0;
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
    static void getSunriseAndSunsetAtPos(const RtcData& date, int timeZoneMinutes, double latitude,
                                         double longitude, RtcData& sunrise, RtcData& sunset);
};
