/*
 * Implements the repeated trigger limited to a range of days. It adds a starting and an ending day
 * to the hours kept by its base class and puts them in front of the base's hour tail. The byte,
 * text and XML methods handle the days themselves and call the inherited helpers for the three
 * hours, so a change to the hour layout there also changes this record.
 */
#include "Qor_TtBetween2dayBetween2hourRepeatedly.h"

#include "StandAlone/Qor_SceneIndex.h"

// Qor_Object is a virtual base, so the most derived class constructs it. The name given here is
// used, and the one in the base class constructor is ignored.
Qor_TtBetween2dayBetween2hourRepeatedly::Qor_TtBetween2dayBetween2hourRepeatedly()
    : Qor_Object("Qor_TtBetween2dayBetween2hourRepeatedly") {}

Qor_TtBetween2dayBetween2hourRepeatedly::~Qor_TtBetween2dayBetween2hourRepeatedly() = default;

uint32_t Qor_TtBetween2dayBetween2hourRepeatedly::getMemorySizeCaseId(const Format& format,
                                                                      bool caseId) const {
    // Two days and three hours at two bytes each. With the id and a two-byte scene the record is
    // 10 + 1 + 2 = 13 bytes.
    return sizeOf(10, format, caseId);
}

bool Qor_TtBetween2dayBetween2hourRepeatedly::exportToByteArrayCaseId(
    std::vector<unsigned char>& bytes, const Format& format, bool caseId) const {
    if (!isKnownFormat(format)) return false;
    if (caseId) bytes.push_back(0x11);
    put16(bytes, _startingDay);
    put16(bytes, _endingDay);
    // The hours must follow both days, since the loader reads the fields in this order.
    pPutHours(bytes);
    return exportSceneToByteArray(bytes, format);
}

bool Qor_TtBetween2dayBetween2hourRepeatedly::loadFromByteArray(
    const std::vector<unsigned char>& bytes, uint32_t& position, const Format& format) {
    // This kind has a single case id, so it is passed for both alternatives.
    if (!isKnownFormat(format) || !canLoad(bytes, position, 10, 0x11, 0x11)) return false;
    ++position;
    _startingDay = Qor_CodedDay(get16(bytes, position));
    _endingDay = Qor_CodedDay(get16(bytes, position));
    pGetHours(bytes, position);
    return loadSceneFromByteArray(bytes, position, format);
}

std::string Qor_TtBetween2dayBetween2hourRepeatedly::toString(
    const Qor_SceneIndex* sceneIndex) const {
    return sceneIndex->getEnglishNameForIndex(getTriggeredScene()) + " From " +
           CodedDayToString(_startingDay) + " To " + CodedDayToString(_endingDay) + pHoursText();
}

xmlNode* Qor_TtBetween2dayBetween2hourRepeatedly::toXmlNode() const {
    xmlNode* node = pNewXmlNode();
    const XmlNodeSpec& spec = getNodeSpec();
    Qor_ShowXml::addNumberChild(node, spec.getXmlChildNodeName(ChildFromDay),
                                uint16_t(_startingDay));
    Qor_ShowXml::addNumberChild(node, spec.getXmlChildNodeName(ChildToDay), uint16_t(_endingDay));
    pAddHourChildren(node);
    return node;
}

bool Qor_TtBetween2dayBetween2hourRepeatedly::fromXmlNode(const xmlNode* node) {
    XmlValues values;
    pReadXml(node,
             {ChildScene, ChildFromDay, ChildToDay, ChildFromHour, ChildFromMinute, ChildToHour,
              ChildToMinute, ChildFrequency},
             values, [&] {
                 // Runs after each child that is read, so the last run sees all values. A listed
                 // child that is absent gives 0, but an element with no listed child at all leaves
                 // days and hours as they were.
                 _startingDay = Qor_CodedDay(values.fromDay);
                 _endingDay = Qor_CodedDay(values.toDay);
                 pApplyHours(values);
             });
    return true;
}
