/*
 * Implements the trigger that repeats between two hours every day, along with the hour helpers
 * that the day-limited repeated kind reuses. The helpers cover only the starting, ending and
 * repeat hours; the public methods add the case id, the scene and the element around them. Keep
 * anything specific to this kind out of the helpers, because derived records include their output.
 */
#include "Qor_TtEveryDayBetween2hourRepeatedly.h"

#include "StandAlone/Qor_SceneIndex.h"

// This name applies when the object is exactly this class; a derived class names the virtual base
// Qor_Object itself.
Qor_TtEveryDayBetween2hourRepeatedly::Qor_TtEveryDayBetween2hourRepeatedly()
    : Qor_Object("Qor_TtEveryDayBetween2hourRepeatedly") {}

Qor_TtEveryDayBetween2hourRepeatedly::~Qor_TtEveryDayBetween2hourRepeatedly() = default;

uint32_t Qor_TtEveryDayBetween2hourRepeatedly::getMemorySizeCaseId(const Format& format,
                                                                   bool caseId) const {
    // Three hours of two bytes each. This is the size for this kind alone, so a derived kind with
    // more fields has to override it.
    return sizeOf(6, format, caseId);
}

// Codes 480, 1080 and 30 are written as 01 E0, 04 38 and 00 1E. pGetHours must read in the same
// order.
void Qor_TtEveryDayBetween2hourRepeatedly::pPutHours(std::vector<unsigned char>& bytes) const {
    put16(bytes, _startingHour);
    put16(bytes, _endingHour);
    put16(bytes, _repeatHour);
}

// Takes six bytes without checking for them; the calling loader has already done so through
// canLoad.
void Qor_TtEveryDayBetween2hourRepeatedly::pGetHours(const std::vector<unsigned char>& bytes,
                                                     uint32_t& position) {
    _startingHour = get16(bytes, position);
    _endingHour = get16(bytes, position);
    _repeatHour = get16(bytes, position);
}

std::string Qor_TtEveryDayBetween2hourRepeatedly::pHoursText() const {
    return " Between " + CodedHourToString(_startingHour) + " And " +
           CodedHourToString(_endingHour) + " every " + CodedHourToString(_repeatHour);
}

void Qor_TtEveryDayBetween2hourRepeatedly::pAddHourChildren(xmlNode* node) const {
    // A starting code of 510 becomes fromHour 8 and fromMinute 30. A repeat code of 90 is not
    // split and stays 90 in the frequency child.
    addHourChildren(node, ChildFromHour, ChildFromMinute, _startingHour);
    addHourChildren(node, ChildToHour, ChildToMinute, _endingHour);
    // The repeat hour is written as its decimal code so that the reader gets it back.
    Qor_ShowXml::addNumberChild(node, getNodeSpec().getXmlChildNodeName(ChildFrequency),
                                uint16_t(_repeatHour));
}

// May run several times during one read. With fromHour 8 read and fromMinute still to come, the
// start is 480; once 30 is read it becomes 510.
void Qor_TtEveryDayBetween2hourRepeatedly::pApplyHours(const XmlValues& values) {
    _startingHour = values.startingHour();
    _endingHour = values.endingHour();
    _repeatHour = values.frequency;
}

bool Qor_TtEveryDayBetween2hourRepeatedly::exportToByteArrayCaseId(
    std::vector<unsigned char>& bytes, const Format& format, bool caseId) const {
    if (!isKnownFormat(format)) return false;
    if (caseId) bytes.push_back(0x41);
    pPutHours(bytes);
    return exportSceneToByteArray(bytes, format);
}

bool Qor_TtEveryDayBetween2hourRepeatedly::loadFromByteArray(
    const std::vector<unsigned char>& bytes, uint32_t& position, const Format& format) {
    // The 6 covers just the hours, and loadSceneFromByteArray checks the room for the scene
    // itself.
    if (!isKnownFormat(format) || !canLoad(bytes, position, 6, 0x41, 0x41)) return false;
    ++position;
    pGetHours(bytes, position);
    return loadSceneFromByteArray(bytes, position, format);
}

std::string Qor_TtEveryDayBetween2hourRepeatedly::toString(const Qor_SceneIndex* sceneIndex) const {
    return sceneIndex->getEnglishNameForIndex(getTriggeredScene()) + " Every day" + pHoursText();
}

xmlNode* Qor_TtEveryDayBetween2hourRepeatedly::toXmlNode() const {
    xmlNode* node = pNewXmlNode();
    pAddHourChildren(node);
    return node;
}

bool Qor_TtEveryDayBetween2hourRepeatedly::fromXmlNode(const xmlNode* node) {
    XmlValues values;
    pReadXml(
        node,
        {ChildScene, ChildFromHour, ChildFromMinute, ChildToHour, ChildToMinute, ChildFrequency},
        values, [&] { pApplyHours(values); });
    return true;
}
