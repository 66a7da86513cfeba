/*
 * Declares the trigger kind that puts one coded day on top of the repeated hour range of its
 * virtual base. It overrides the size, byte, text and XML methods together, because the day has to
 * appear in each of those forms.
 */
#pragma once

#include "StandAlone/Qor_TtEveryDayBetween2hourRepeatedly.h"

// One coded day, repeatedly between two hours.
class Qor_TtSpecificDayBetween2hourRepeatedly
    : public virtual Qor_TtEveryDayBetween2hourRepeatedly {
public:
    Qor_TtSpecificDayBetween2hourRepeatedly();
    ~Qor_TtSpecificDayBetween2hourRepeatedly() override;

    uint32_t getMemorySizeCaseId(const Format& format, bool caseId) const override;
    bool exportToByteArrayCaseId(std::vector<unsigned char>& bytes, const Format& format,
                                 bool caseId) const override;
    bool loadFromByteArray(const std::vector<unsigned char>& bytes, uint32_t& position,
                           const Format& format) override;
    std::string toString(const Qor_SceneIndex* sceneIndex) const override;
    // Distinct from the 0x21 id byte of the export; the two numberings are separate.
    int getTtType() const override { return 4; }
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;

    void setTriggerDay(const Qor_CodedDay& day) { _triggerDay = day; }
    Qor_CodedDay getTriggedDay() const { return _triggerDay; }

private:
    Qor_CodedDay _triggerDay;
};
