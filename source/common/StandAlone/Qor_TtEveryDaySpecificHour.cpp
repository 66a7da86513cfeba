/*
 * Implements the simplest kind, which fires at one hour every day and stores nothing but that hour
 * besides the scene. Binary records are the case id, the coded hour and the scene field. In XML
 * the hour is split into an hour and a minute child and joined again on reading.
 */
#include "Qor_TtEveryDaySpecificHour.h"

#include "StandAlone/Qor_SceneIndex.h"

Qor_TtEveryDaySpecificHour::Qor_TtEveryDaySpecificHour()
    : Qor_Object("Qor_TtEveryDaySpecificHour") {}

// The pair is turned into a coded hour by Qor_CodedHour; no range check is made here.
Qor_TtEveryDaySpecificHour::Qor_TtEveryDaySpecificHour(uint32_t hours, uint32_t minutes)
    : Qor_Object("Qor_TtEveryDaySpecificHour"), _triggerHour(hours, minutes) {}

Qor_TtEveryDaySpecificHour::Qor_TtEveryDaySpecificHour(const Qor_CodedHour& hour)
    : Qor_Object("Qor_TtEveryDaySpecificHour"), _triggerHour(hour) {}

Qor_TtEveryDaySpecificHour::~Qor_TtEveryDaySpecificHour() = default;

uint32_t Qor_TtEveryDaySpecificHour::getMemorySizeCaseId(const Format& format, bool caseId) const {
    // Only the hour is stored, so a record with the id and no scene is 2 + 1 = 3 bytes.
    return sizeOf(2, format, caseId);
}

bool Qor_TtEveryDaySpecificHour::exportToByteArrayCaseId(std::vector<unsigned char>& bytes,
                                                         const Format& format, bool caseId) const {
    // Tested before anything is appended, so an unknown format leaves the vector as it was.
    if (!isKnownFormat(format)) return false;
    if (caseId) bytes.push_back(pCaseId(0x42, 0x44));
    put16(bytes, _triggerHour);
    return exportSceneToByteArray(bytes, format);
}

bool Qor_TtEveryDaySpecificHour::loadFromByteArray(const std::vector<unsigned char>& bytes,
                                                   uint32_t& position, const Format& format) {
    // Both ids lead to the same two-byte field, and the hour is read the same way for either.
    if (!isKnownFormat(format) || !canLoad(bytes, position, 2, 0x42, 0x44)) return false;
    ++position;
    _triggerHour = get16(bytes, position);
    return loadSceneFromByteArray(bytes, position, format);
}

std::string Qor_TtEveryDaySpecificHour::toString(const Qor_SceneIndex* sceneIndex) const {
    return sceneIndex->getEnglishNameForIndex(getTriggeredScene()) + " EveryDay at " +
           CodedHourToString(_triggerHour);
}

void Qor_TtEveryDaySpecificHour::getTriggerHour(uint32_t& hours, uint32_t& minutes,
                                                Qor_CodedHour::SunHourMode& mode) const {
    // extractCodedHour fills signed integers, so locals take its results before they are converted
    // for the caller.
    int h = 0, m = 0;
    _triggerHour.extractCodedHour(mode, h, m);
    hours = static_cast<uint32_t>(h);
    minutes = static_cast<uint32_t>(m);
}

xmlNode* Qor_TtEveryDaySpecificHour::toXmlNode() const {
    xmlNode* node = pNewXmlNode();
    addHourChildren(node, ChildHour, ChildMinute, _triggerHour);
    return node;
}

bool Qor_TtEveryDaySpecificHour::fromXmlNode(const xmlNode* node) {
    XmlValues values;
    pReadXml(node, {ChildScene, ChildHour, ChildMinute}, values, [] {});
    // Set after the walk, so an element without hour and minute children gives code 0, while hour
    // 7 and minute 15 give 435.
    _triggerHour = values.triggerHour();
    return true;
}
