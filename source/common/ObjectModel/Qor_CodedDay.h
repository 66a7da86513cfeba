#pragma once

#include <string>

#include "ObjectModel/Qor_CodedXml.h"
#include "ObjectModel/Qor_XmlTools.h"
#include "Runtime/Qor_ApiObject.h"

// A calendar day as show files carry it: code = month * 100 + day. The code is
// stored as is; which days a device accepts is the device's decision.
class Qor_CodedDay : public Qor_ApiObject, public Qor_XmlTools {
public:
    enum Months : unsigned short {
        EveryMonth = 0,
        January = 1,
        February,
        March,
        April,
        May,
        June,
        July,
        August,
        September,
        October,
        November,
        December
    };
    // 1 to 31 are the days of the month themselves. The weekdays of a month
    // follow day = 10 * (3 + n) + weekday, n = 1..4 for the first to fourth
    // occurrence and 5 for the last, weekday 0 (Sunday) to 6 (Saturday).
    enum Days : unsigned short {
        NoDay = 0,
        FirstDayOfMonth = 1,
        LastDayOfMonthNumber = 31,
        EverySunday = 32,
        EveryMonday,
        EveryTuesday,
        EveryWednesday,
        EveryThursday,
        EveryFriday,
        EverySaturday,
        FirstSunday = 40,
        SecondSunday = 50,
        ThirdSunday = 60,
        FourthSunday = 70,
        LastSunday = 80,
        LastSaturday = 86
    };

    static const char* const MonthsString[13];
    // Names of the day values 0 to 38; 39 and above have none.
    static const char* const DaysString[39];
    // "First" to "Fourth" and "Last": with the weekday's name, the text of the
    // weekday-of-the-month days ("SecondFriday").
    static const char* const OccurrencesString[5];
    // The name of any day value in use (0 to 38, 40 to 46 ... 80 to 86); empty
    // and false for the unused ones.
    static bool dayName(unsigned day, std::string& name);

    class XmlNodeSpec : public Qor_CodedNodeSpec {
    public:
        XmlNodeSpec() : Qor_CodedNodeSpec("day") {}
    };

    Qor_CodedDay();
    explicit Qor_CodedDay(unsigned short code);
    Qor_CodedDay(unsigned short month, unsigned short day);
    Qor_CodedDay(const Qor_CodedDay& other);
    Qor_CodedDay& operator=(const Qor_CodedDay& other);
    ~Qor_CodedDay() override;

    operator unsigned short() const { return _code; }
    Qor_CodedDay& operator+=(unsigned short value);

    std::string toString() const;

    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;

    static const XmlNodeSpec& getNodeSpec();

private:
    unsigned short _code = 0;
};
