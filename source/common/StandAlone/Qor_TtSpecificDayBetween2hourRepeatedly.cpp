/*
 * Saves, loads and describes a trigger for one coded day that repeats between two hours. Only the
 * day is handled here; the hours go through the base helpers pPutHours, pGetHours, pHoursText,
 * pAddHourChildren and pApplyHours. Export and load must keep the same order: id byte, day, hours,
 * scene.
 */
#include "Qor_TtSpecificDayBetween2hourRepeatedly.h"

#include "StandAlone/Qor_SceneIndex.h"

// Qor_Object is a virtual base, so the most derived class has to name it here; the names given by
// the classes in between are ignored.
Qor_TtSpecificDayBetween2hourRepeatedly::Qor_TtSpecificDayBetween2hourRepeatedly()
    : Qor_Object("Qor_TtSpecificDayBetween2hourRepeatedly") {}

Qor_TtSpecificDayBetween2hourRepeatedly::~Qor_TtSpecificDayBetween2hourRepeatedly() = default;

uint32_t Qor_TtSpecificDayBetween2hourRepeatedly::getMemorySizeCaseId(const Format& format,
                                                                      bool caseId) const {
    // Two of the 8 bytes are the day, the rest the hours. loadFromByteArray asks canLoad for the
    // same 8, so both change together.
    return sizeOf(8, format, caseId);
}

bool Qor_TtSpecificDayBetween2hourRepeatedly::exportToByteArrayCaseId(
    std::vector<unsigned char>& bytes, const Format& format, bool caseId) const {
    if (!isKnownFormat(format)) return false;
    if (caseId) bytes.push_back(0x21);
    put16(bytes, _triggerDay);
    pPutHours(bytes);
    return exportSceneToByteArray(bytes, format);
}

bool Qor_TtSpecificDayBetween2hourRepeatedly::loadFromByteArray(
    const std::vector<unsigned char>& bytes, uint32_t& position, const Format& format) {
    // Both id arguments are 0x21 because this kind writes a single id, whatever its hours are.
    if (!isKnownFormat(format) || !canLoad(bytes, position, 8, 0x21, 0x21)) return false;
    // Steps over the id byte, so only bytes exported with caseId true can be read back.
    ++position;
    _triggerDay = Qor_CodedDay(get16(bytes, position));
    pGetHours(bytes, position);
    return loadSceneFromByteArray(bytes, position, format);
}

std::string Qor_TtSpecificDayBetween2hourRepeatedly::toString(
    const Qor_SceneIndex* sceneIndex) const {
    return sceneIndex->getEnglishNameForIndex(getTriggeredScene()) + " Each " +
           CodedDayToString(_triggerDay) + pHoursText();
}

xmlNode* Qor_TtSpecificDayBetween2hourRepeatedly::toXmlNode() const {
    xmlNode* node = pNewXmlNode();
    Qor_ShowXml::addNumberChild(node, getNodeSpec().getXmlChildNodeName(ChildDay),
                                uint16_t(_triggerDay));
    pAddHourChildren(node);
    return node;
}

bool Qor_TtSpecificDayBetween2hourRepeatedly::fromXmlNode(const xmlNode* node) {
    XmlValues values;
    // The callback uses values by reference, a local of this call, so it must run before this
    // method returns.
    pReadXml(node,
             {ChildScene, ChildDay, ChildFromHour, ChildFromMinute, ChildToHour, ChildToMinute,
              ChildFrequency},
             values, [&] {
                 _triggerDay = Qor_CodedDay(values.day);
                 pApplyHours(values);
             });
    return true;
}
