/*
 * Declares the trigger kind that adds one coded day to the single hour of its virtual base. The
 * overrides treat the day and the inherited hour as a pair, so a change to the stored form of
 * either touches the size, export and load methods together.
 */
#pragma once

#include "StandAlone/Qor_TtEveryDaySpecificHour.h"

// One coded day at one hour.
class Qor_TtSpecificDaySpecificHour : public virtual Qor_TtEveryDaySpecificHour {
public:
    Qor_TtSpecificDaySpecificHour();
    Qor_TtSpecificDaySpecificHour(Qor_CodedDay::Days day, Qor_CodedDay::Months month,
                                  uint32_t hours, uint32_t minutes);
    Qor_TtSpecificDaySpecificHour(Qor_CodedDay day, Qor_CodedHour hour);
    ~Qor_TtSpecificDaySpecificHour() override;

    uint32_t getMemorySizeCaseId(const Format& format, bool caseId) const override;
    bool exportToByteArrayCaseId(std::vector<unsigned char>& bytes, const Format& format,
                                 bool caseId) const override;
    bool loadFromByteArray(const std::vector<unsigned char>& bytes, uint32_t& position,
                           const Format& format) override;
    std::string toString(const Qor_SceneIndex* sceneIndex) const override;
    int getTtType() const override { return 1; }
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;

    // Takes and returns the raw 16-bit day code, unlike the repeated-hours kind, whose setter and
    // getter use Qor_CodedDay.
    void setTriggerDay(uint16_t day) { _triggerDay = Qor_CodedDay(day); }
    uint16_t getTriggedDay() const { return _triggerDay; }

private:
    Qor_CodedDay _triggerDay;
};
