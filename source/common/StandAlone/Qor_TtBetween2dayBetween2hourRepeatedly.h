/*
 * Declares the repeated trigger with a range of days. It derives from the every-day repeated kind
 * to reuse its three hours and their helpers, and overrides the methods whose result depends on
 * the days.
 */
#pragma once

#include "StandAlone/Qor_TtEveryDayBetween2hourRepeatedly.h"

// Every day between two coded days, repeatedly between two hours.
class Qor_TtBetween2dayBetween2hourRepeatedly
    : public virtual Qor_TtEveryDayBetween2hourRepeatedly {
public:
    Qor_TtBetween2dayBetween2hourRepeatedly();
    ~Qor_TtBetween2dayBetween2hourRepeatedly() override;

    uint32_t getMemorySizeCaseId(const Format& format, bool caseId) const override;
    bool exportToByteArrayCaseId(std::vector<unsigned char>& bytes, const Format& format,
                                 bool caseId) const override;
    bool loadFromByteArray(const std::vector<unsigned char>& bytes, uint32_t& position,
                           const Format& format) override;
    std::string toString(const Qor_SceneIndex* sceneIndex) const override;
    // Must stay the position of this kind's name in the type name table.
    int getTtType() const override { return 5; }
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;

    // Stores the day as given; the starting day is not compared with the ending day here or in the
    // loaders.
    void setStartingDay(const Qor_CodedDay& day) { _startingDay = day; }
    void setEndingDay(const Qor_CodedDay& day) { _endingDay = day; }
    Qor_CodedDay getStartingDay() const { return _startingDay; }
    Qor_CodedDay getEndingDay() const { return _endingDay; }

private:
    Qor_CodedDay _startingDay;
    Qor_CodedDay _endingDay;
};
