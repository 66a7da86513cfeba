/*
 * Declares a time trigger that keeps one coded hour, with the usual size, byte, text and XML
 * methods of Qor_TimeTrigger. The hour is protected state: Qor_TtSpecificDaySpecificHour derives
 * from this class, adds a day and reads or fills the hour directly when it saves and loads.
 */
#pragma once

#include "StandAlone/Qor_TimeTrigger.h"

// Every day at one hour (fixed or around sunrise/sunset).
class Qor_TtEveryDaySpecificHour : public virtual Qor_TimeTrigger {
public:
    Qor_TtEveryDaySpecificHour();
    Qor_TtEveryDaySpecificHour(uint32_t hours, uint32_t minutes);
    explicit Qor_TtEveryDaySpecificHour(const Qor_CodedHour& hour);
    ~Qor_TtEveryDaySpecificHour() override;

    uint32_t getMemorySizeCaseId(const Format& format, bool caseId) const override;
    bool exportToByteArrayCaseId(std::vector<unsigned char>& bytes, const Format& format,
                                 bool caseId) const override;
    bool loadFromByteArray(const std::vector<unsigned char>& bytes, uint32_t& position,
                           const Format& format) override;
    std::string toString(const Qor_SceneIndex* sceneIndex) const override;
    int getTtType() const override { return 0; }
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;

    void setTriggerHour(const Qor_CodedHour& hour) { _triggerHour = hour; }
    void setTriggerHour(uint32_t hours, uint32_t minutes) {
        _triggerHour = ToCodedHour(hours, minutes);
    }
    // Gives the hour as its 16-bit code, the same form that goes into the byte export of the
    // derived day kind.
    uint16_t getTriggerHour() const { return _triggerHour; }
    void getTriggerHour(uint32_t& hours, uint32_t& minutes, Qor_CodedHour::SunHourMode& mode) const;
    void setSunHourMode(Qor_CodedHour::SunHourMode mode) { _triggerHour.setSunHourMode(mode); }
    Qor_CodedHour::SunHourMode getSunHourMode() const { return _triggerHour.getSunHourMode(); }

protected:
    // The case-id byte of the single-hour kinds: the sun form when the hour is sun related.
    unsigned char pCaseId(unsigned char fixed, unsigned char sun) const {
        // The derived day kind passes 0x22 and 0x24, so a fixed 07:30 is tagged 0x22 and an hour
        // tied to sunrise 0x24.
        return _triggerHour.isSunRelatedHour() ? sun : fixed;
    }

    Qor_CodedHour _triggerHour;
};
