/*
 * Implements the trigger that fires at one hour on each day of a range. Its state is two coded
 * days and one coded hour, and binary and XML output both put the starting day first, then the
 * ending day, then the hour. Room checks, byte order and the scene field come from
 * Qor_TimeTrigger, so the field size and the two case ids must agree between the methods here and
 * its factory.
 */
#include "Qor_TtBetween2DaySpecificHour.h"

#include "StandAlone/Qor_SceneIndex.h"

Qor_TtBetween2DaySpecificHour::Qor_TtBetween2DaySpecificHour()
    : Qor_Object("Qor_TtBetween2DaySpecificHour") {}

Qor_TtBetween2DaySpecificHour::~Qor_TtBetween2DaySpecificHour() = default;

uint32_t Qor_TtBetween2DaySpecificHour::getMemorySizeCaseId(const Format& format,
                                                            bool caseId) const {
    // Starting day, ending day and hour take two bytes each. With the id and a one-byte scene the
    // record is 6 + 1 + 1 = 8 bytes.
    return sizeOf(6, format, caseId);
}

bool Qor_TtBetween2DaySpecificHour::exportToByteArrayCaseId(std::vector<unsigned char>& bytes,
                                                            const Format& format,
                                                            bool caseId) const {
    if (!isKnownFormat(format)) return false;
    // The same two ids are accepted by loadFromByteArray below and by createFromByteArray; a
    // change must reach all three.
    if (caseId) bytes.push_back(pCaseId(0x12, 0x14));
    put16(bytes, _startingDay);
    put16(bytes, _endingDay);
    put16(bytes, _triggerHour);
    return exportSceneToByteArray(bytes, format);
}

bool Qor_TtBetween2DaySpecificHour::loadFromByteArray(const std::vector<unsigned char>& bytes,
                                                      uint32_t& position, const Format& format) {
    if (!isKnownFormat(format) || !canLoad(bytes, position, 6, 0x12, 0x14)) return false;
    // Steps over the id that canLoad has just checked; the six field bytes after it are known to
    // be there.
    ++position;
    _startingDay = Qor_CodedDay(get16(bytes, position));
    _endingDay = Qor_CodedDay(get16(bytes, position));
    _triggerHour = get16(bytes, position);
    return loadSceneFromByteArray(bytes, position, format);
}

std::string Qor_TtBetween2DaySpecificHour::toString(const Qor_SceneIndex* sceneIndex) const {
    return sceneIndex->getEnglishNameForIndex(getTriggeredScene()) + " From " +
           CodedDayToString(_startingDay) + " To " + CodedDayToString(_endingDay) + " at " +
           CodedHourToString(_triggerHour);
}

xmlNode* Qor_TtBetween2DaySpecificHour::toXmlNode() const {
    xmlNode* node = pNewXmlNode();
    const XmlNodeSpec& spec = getNodeSpec();
    Qor_ShowXml::addNumberChild(node, spec.getXmlChildNodeName(ChildFromDay),
                                uint16_t(_startingDay));
    Qor_ShowXml::addNumberChild(node, spec.getXmlChildNodeName(ChildToDay), uint16_t(_endingDay));
    // The hour goes out as two children, hour and minute, while the days are written as plain
    // numbers.
    addHourChildren(node, ChildHour, ChildMinute, _triggerHour);
    return node;
}

bool Qor_TtBetween2DaySpecificHour::fromXmlNode(const xmlNode* node) {
    XmlValues values;
    // The callback is empty because the fields are set once, after the walk. A day or hour child
    // that is missing therefore resets its field to 0.
    pReadXml(node, {ChildScene, ChildFromDay, ChildToDay, ChildHour, ChildMinute}, values, [] {});
    _startingDay = Qor_CodedDay(values.fromDay);
    _endingDay = Qor_CodedDay(values.toDay);
    _triggerHour = values.triggerHour();
    return true;
}
