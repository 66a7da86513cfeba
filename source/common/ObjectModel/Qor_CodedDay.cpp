/*
 * Splits a day code into a month (code / 100) and a day value (code % 100) and turns both into
 * text through name tables. The constructors and operators take codes unchecked, so values without
 * a name only show up in toString and dayName. The XML methods hand the raw code to Qor_CodedXml
 * and leave the names out.
 */
#include "ObjectModel/Qor_CodedDay.h"

#include "ObjectModel/Qor_CodedXml.h"

const char* const Qor_CodedDay::MonthsString[13] = {
    "EveryMonth", "January", "February",  "March",   "April",    "May",     "June",
    "July",       "August",  "September", "October", "November", "December"};

const char* const Qor_CodedDay::DaysString[39] = {
    "",       "Day1",   "Day2",    "Day3",      "Day4",     "Day5",   "Day6",    "Day7",
    "Day8",   "Day9",   "Day10",   "Day11",     "Day12",    "Day13",  "Day14",   "Day15",
    "Day16",  "Day17",  "Day18",   "Day19",     "Day20",    "Day21",  "Day22",   "Day23",
    "Day24",  "Day25",  "Day26",   "Day27",     "Day28",    "Day29",  "Day30",   "Day31",
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

const char* const Qor_CodedDay::OccurrencesString[5] = {"First", "Second", "Third", "Fourth",
                                                        "Last"};

// The name is cleared first, so a false return leaves it empty. Day 53 gives occurrence 5 and
// weekday 3, hence "SecondWednesday"; 39 (occurrence 3) and 47 (weekday 7) are refused.
bool Qor_CodedDay::dayName(unsigned day, std::string& name) {
    name.clear();
    if (day <= EverySaturday) {
        name = DaysString[day];
        return true;
    }
    const unsigned occurrence = day / 10u;  // 4 to 8: first to last
    const unsigned weekday = day % 10u;
    if (occurrence < 4 || occurrence > 8 || weekday > 6) return false;
    name = std::string(OccurrencesString[occurrence - 4]) + DaysString[EverySunday + weekday];
    return true;
}

Qor_CodedDay::Qor_CodedDay() : Qor_Object("Qor_CodedDay") {}

Qor_CodedDay::Qor_CodedDay(unsigned short code) : Qor_Object("Qor_CodedDay"), _code(code) {}

Qor_CodedDay::Qor_CodedDay(unsigned short month, unsigned short day)
    : Qor_Object("Qor_CodedDay"), _code(static_cast<unsigned short>(month * 100u + day)) {}

Qor_CodedDay::Qor_CodedDay(const Qor_CodedDay& other)
    : Qor_Object(other), Qor_ApiObject(other), Qor_XmlTools(other), _code(other._code) {}

Qor_CodedDay& Qor_CodedDay::operator=(const Qor_CodedDay& other) {
    _code = other._code;
    return *this;
}

Qor_CodedDay::~Qor_CodedDay() = default;

// Adds to the raw code with no calendar carry: 131 (31 January) plus 1 is 132, the Sundays of
// January, while adding 100 moves on one month.
Qor_CodedDay& Qor_CodedDay::operator+=(unsigned short value) {
    _code = static_cast<unsigned short>(_code + value);
    return *this;
}

std::string Qor_CodedDay::toString() const {
    const unsigned month = _code / 100u;
    const unsigned day = _code % 100u;
    // Must come before the lookup, as MonthsString ends at index 12; code 1325 stops here.
    if (month > 12) return "Unknown Month";
    std::string name;
    if (!dayName(day, name)) return "Unknown Days";
    return std::string(MonthsString[month]) + " " + name;
}

xmlNode* Qor_CodedDay::toXmlNode() const {
    return Qor_CodedXml::newCodedNode(getNodeSpec().getXmlNodeName(), _code);
}

bool Qor_CodedDay::fromXmlNode(const xmlNode* node) { return Qor_CodedXml::readCode(node, _code); }

const Qor_CodedDay::XmlNodeSpec& Qor_CodedDay::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}
