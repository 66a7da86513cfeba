/*
 * Declares the every-day repeated trigger, which is also the base of the repeated kind with a day
 * range. Public methods serve this kind's own record, while the protected helpers let a derived
 * kind put its days in front of the same hours.
 */
#pragma once

#include "StandAlone/Qor_TimeTrigger.h"

// Every day, repeatedly between two hours at a fixed interval.
class Qor_TtEveryDayBetween2hourRepeatedly : public virtual Qor_TimeTrigger {
public:
    Qor_TtEveryDayBetween2hourRepeatedly();
    ~Qor_TtEveryDayBetween2hourRepeatedly() override;

    uint32_t getMemorySizeCaseId(const Format& format, bool caseId) const override;
    bool exportToByteArrayCaseId(std::vector<unsigned char>& bytes, const Format& format,
                                 bool caseId) const override;
    bool loadFromByteArray(const std::vector<unsigned char>& bytes, uint32_t& position,
                           const Format& format) override;
    std::string toString(const Qor_SceneIndex* sceneIndex) const override;
    // Selects the type name in XML; the binary form identifies this kind by 0x41 instead.
    int getTtType() const override { return 3; }
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;

    // The interval is held as a coded hour like the two limits, so it can share their byte and
    // text handling.
    void setRepeatHour(const Qor_CodedHour& hour) { _repeatHour = hour; }
    void setStartingHour(const Qor_CodedHour& hour) { _startingHour = hour; }
    void setEndingHour(const Qor_CodedHour& hour) { _endingHour = hour; }
    Qor_CodedHour getRepeatHour() const { return _repeatHour; }
    Qor_CodedHour getStartingHour() const { return _startingHour; }
    Qor_CodedHour getEndingHour() const { return _endingHour; }

protected:
    // Starting, ending and repeat hours: the tail every repeated kind writes.
    void pPutHours(std::vector<unsigned char>& bytes) const;
    // Reads back what pPutHours wrote and advances position by six bytes.
    void pGetHours(const std::vector<unsigned char>& bytes, uint32_t& position);
    std::string pHoursText() const;
    void pAddHourChildren(xmlNode* node) const;
    // Overwrites all three hours at once, with 0 for any whose children have not been read.
    void pApplyHours(const XmlValues& values);

    // The declaration order differs from the stored order; pPutHours and pGetHours alone decide
    // the layout.
    Qor_CodedHour _repeatHour;
    Qor_CodedHour _endingHour;
    Qor_CodedHour _startingHour;
};
