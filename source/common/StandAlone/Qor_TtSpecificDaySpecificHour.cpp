/*
 * Saves, loads and describes a trigger for one coded day at one hour. The day is kept here and the
 * hour in the base class Qor_TtEveryDaySpecificHour; each is written as one 16-bit code. Export
 * and load must keep the same order: id byte, day, hour, scene.
 */
#include "Qor_TtSpecificDaySpecificHour.h"

#include "StandAlone/Qor_SceneIndex.h"

Qor_TtSpecificDaySpecificHour::Qor_TtSpecificDaySpecificHour()
    : Qor_Object("Qor_TtSpecificDaySpecificHour") {}

// Callers give the day before the month, while Qor_CodedDay takes the month first. The hour base
// is virtual, so a class derived from this one must initialise it itself or get its default
// constructor.
Qor_TtSpecificDaySpecificHour::Qor_TtSpecificDaySpecificHour(Qor_CodedDay::Days day,
                                                             Qor_CodedDay::Months month,
                                                             uint32_t hours, uint32_t minutes)
    : Qor_Object("Qor_TtSpecificDaySpecificHour"),
      Qor_TtEveryDaySpecificHour(hours, minutes),
      _triggerDay(month, day) {}

Qor_TtSpecificDaySpecificHour::Qor_TtSpecificDaySpecificHour(Qor_CodedDay day, Qor_CodedHour hour)
    : Qor_Object("Qor_TtSpecificDaySpecificHour"),
      Qor_TtEveryDaySpecificHour(hour),
      _triggerDay(day) {}

Qor_TtSpecificDaySpecificHour::~Qor_TtSpecificDaySpecificHour() = default;

uint32_t Qor_TtSpecificDaySpecificHour::getMemorySizeCaseId(const Format& format,
                                                            bool caseId) const {
    // Two 16-bit codes, day and hour, make the 4 bytes; canLoad is asked for the same number when
    // loading.
    return sizeOf(4, format, caseId);
}

bool Qor_TtSpecificDaySpecificHour::exportToByteArrayCaseId(std::vector<unsigned char>& bytes,
                                                            const Format& format,
                                                            bool caseId) const {
    if (!isKnownFormat(format)) return false;
    // The id follows the hour at the time of export: changing the hour from fixed to sun related
    // changes this byte from 0x22 to 0x24.
    if (caseId) bytes.push_back(pCaseId(0x22, 0x24));
    put16(bytes, _triggerDay);
    put16(bytes, _triggerHour);
    return exportSceneToByteArray(bytes, format);
}

bool Qor_TtSpecificDaySpecificHour::loadFromByteArray(const std::vector<unsigned char>& bytes,
                                                      uint32_t& position, const Format& format) {
    // On failure the method returns before the day and the hour are assigned. A later failure
    // while loading the scene leaves them already replaced.
    if (!isKnownFormat(format) || !canLoad(bytes, position, 4, 0x22, 0x24)) return false;
    ++position;
    _triggerDay = Qor_CodedDay(get16(bytes, position));
    // The id byte was only checked and stepped over, so whether the hour is sun related has to
    // come back from the hour code itself.
    _triggerHour = get16(bytes, position);
    return loadSceneFromByteArray(bytes, position, format);
}

std::string Qor_TtSpecificDaySpecificHour::toString(const Qor_SceneIndex* sceneIndex) const {
    return sceneIndex->getEnglishNameForIndex(getTriggeredScene()) + " Every " +
           CodedDayToString(_triggerDay) + " at " + CodedHourToString(_triggerHour);
}

xmlNode* Qor_TtSpecificDaySpecificHour::toXmlNode() const {
    xmlNode* node = pNewXmlNode();
    // Days are written as their decimal codes so that the reader gets them back.
    Qor_ShowXml::addNumberChild(node, getNodeSpec().getXmlChildNodeName(ChildDay),
                                uint16_t(_triggerDay));
    // The single hour code is split into an hour and a minute child, which fromXmlNode joins again
    // through triggerHour().
    addHourChildren(node, ChildHour, ChildMinute, _triggerHour);
    return node;
}

bool Qor_TtSpecificDaySpecificHour::fromXmlNode(const xmlNode* node) {
    XmlValues values;
    pReadXml(node, {ChildScene, ChildDay, ChildHour, ChildMinute}, values, [] {});
    _triggerDay = Qor_CodedDay(values.day);
    _triggerHour = values.triggerHour();
    return true;
}
