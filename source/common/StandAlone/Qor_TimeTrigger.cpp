/*
 * Implements what the trigger kinds have in common: choosing a class from a case-id byte, the
 * scene field, 16-bit big endian values, size and room checks, and the shared part of the XML
 * element. The kinds build on these helpers. An export writes the optional id, then the kind's own
 * fields, then the scene, and a load takes them back in the same order. The Format passed in
 * decides the width of the scene field and must be the same on both sides, because the bytes do
 * not record it.
 */
#include "Qor_TimeTrigger.h"

#include <libxml/tree.h>

#include "StandAlone/Qor_ShowXml.h"
#include "StandAlone/Qor_TtBetween2DaySpecificHour.h"
#include "StandAlone/Qor_TtBetween2dayBetween2hourRepeatedly.h"
#include "StandAlone/Qor_TtSpecificDayBetween2hourRepeatedly.h"
#include "StandAlone/Qor_TtSpecificDaySpecificHour.h"

namespace {
// Indexed by getTtType(), so the order must follow the numbers the kinds return: 3 is
// EveryDayBetween2hourRepeatedly and 5 is Between2dayBetween2hourRepeatedly.
const char* const kTypeNames[] = {"EveryDay",
                                  "SpecificDay",
                                  "Between2DaySpecificHour",
                                  "EveryDayBetween2hourRepeatedly",
                                  "SpecificDayBetween2hourRepeatedly",
                                  "Between2dayBetween2hourRepeatedly"};
// Indexed by ChildIndex. The null entries hold slots 2 and 5 open; removing one would shift the
// later names away from their enum values.
const char* const kChildNames[] = {"scene",      "hour",       nullptr,    "minute",   "day",
                                   nullptr,      "fromDay",    "toDay",    "fromHour", "toHour",
                                   "repeatHour", "fromMinute", "toMinute", "frequency"};
}  // namespace

const char* Qor_TimeTrigger::XmlNodeSpec::getXmlProp(int index) const {
    return index == 0 ? "type" : nullptr;
}

// Only property 0, the type, has values. A kind outside 0 to 5 gives null, which pNewXmlNode turns
// into an empty string.
const char* Qor_TimeTrigger::XmlNodeSpec::getXmlPropValue(int index, int value) const {
    return index == 0 && value >= 0 && value < 6 ? kTypeNames[value] : nullptr;
}

const char* Qor_TimeTrigger::XmlNodeSpec::getXmlChildNodeName(int index) const {
    return index >= 0 && index < 14 ? kChildNames[index] : nullptr;
}

Qor_TimeTrigger::Qor_TimeTrigger() = default;
Qor_TimeTrigger::~Qor_TimeTrigger() = default;

const Qor_TimeTrigger::XmlNodeSpec& Qor_TimeTrigger::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}

// Counts the case-id byte, which matches exportToByteArray below; both pass true for caseId.
uint32_t Qor_TimeTrigger::getMemorySize(const Format& format) const {
    return getMemorySizeCaseId(format, true);
}

bool Qor_TimeTrigger::exportToByteArray(std::vector<unsigned char>& bytes,
                                        const Format& format) const {
    return exportToByteArrayCaseId(bytes, format, true);
}

// Peeks at the case-id byte to pick the class, then lets that object load itself. The caller owns
// the returned trigger. An empty remainder, an unknown id, a failed allocation or a failed load
// gives null.
Qor_TimeTrigger* Qor_TimeTrigger::createFromByteArray(const std::vector<unsigned char>& bytes,
                                                      uint32_t& position, const Format& format) {
    if (position >= bytes.size()) return nullptr;
    Qor_TimeTrigger* trigger = nullptr;
    switch (bytes[position]) {
        // The high digit of the id tells the days: 4 for every day, 2 for a specific day, 1 for a
        // range of days. The low digit is 1 for the repeated kinds and 2 or 4 for the
        // specific-hour kinds.
        case 0x42:
        case 0x44:
            trigger = new (std::nothrow) Qor_TtEveryDaySpecificHour();
            break;
        case 0x22:
        case 0x24:
            trigger = new (std::nothrow) Qor_TtSpecificDaySpecificHour();
            break;
        case 0x12:
        case 0x14:
            trigger = new (std::nothrow) Qor_TtBetween2DaySpecificHour();
            break;
        case 0x41:
            trigger = new (std::nothrow) Qor_TtEveryDayBetween2hourRepeatedly();
            break;
        case 0x21:
            trigger = new (std::nothrow) Qor_TtSpecificDayBetween2hourRepeatedly();
            break;
        case 0x11:
            trigger = new (std::nothrow) Qor_TtBetween2dayBetween2hourRepeatedly();
            break;
        default:
            return nullptr;
    }
    if (!trigger) return nullptr;
    // position still points at the id here, because the kind's own loader checks that byte again
    // and steps over it.
    if (!trigger->loadFromByteArray(bytes, position, format)) {
        SafeDeleteAndNull<Qor_TimeTrigger>(trigger);
        return nullptr;
    }
    return trigger;
}

bool Qor_TimeTrigger::exportSceneToByteArray(std::vector<unsigned char>& bytes,
                                             const Format& format) const {
    switch (format) {
        // Leaving the scene out counts as success, so the number is not stored anywhere in the
        // bytes.
        case NoScene:
            return true;
        case SceneOnOneByte:
            // The number is refused, not cut down: 255 is written as one byte, while 256 sets the
            // error and adds no scene byte.
            if (_triggeredScene > 0xFF) {
                QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "");
                return false;
            }
            bytes.push_back(static_cast<unsigned char>(_triggeredScene));
            return true;
        case SceneOnTwoBytes:
            if (_triggeredScene > 0xFFFF) {
                QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "");
                return false;
            }
            put16(bytes, static_cast<uint16_t>(_triggeredScene));
            return true;
    }
    // Reached only when format holds a value outside the enum.
    return false;
}

bool Qor_TimeTrigger::loadSceneFromByteArray(const std::vector<unsigned char>& bytes,
                                             uint32_t& position, const Format& format) {
    switch (format) {
        case NoScene:
            // The bytes carry no scene in this format, so any earlier number is cleared instead of
            // being kept.
            _triggeredScene = 0;
            return true;
        case SceneOnOneByte:
            // canLoad does not count the scene field, so its room is checked here. Widening to 64
            // bits keeps the sum from wrapping when position is near its maximum.
            if (uint64_t(position) + 1 > bytes.size()) {
                QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "");
                return false;
            }
            _triggeredScene = bytes[position++];
            return true;
        case SceneOnTwoBytes:
            if (uint64_t(position) + 2 > bytes.size()) {
                QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "");
                return false;
            }
            _triggeredScene = get16(bytes, position);
            return true;
    }
    return false;
}

uint32_t Qor_TimeTrigger::sceneFieldSize(const Format& format) {
    return format == SceneOnOneByte ? 1 : format == SceneOnTwoBytes ? 2 : 0;
}

bool Qor_TimeTrigger::isKnownFormat(const Format& format) {
    return format == NoScene || format == SceneOnOneByte || format == SceneOnTwoBytes;
}

// High byte first: 630 is 0x0276 and is written as 0x02, 0x76.
void Qor_TimeTrigger::put16(std::vector<unsigned char>& bytes, uint16_t value) {
    bytes.push_back(static_cast<unsigned char>(value >> 8));
    bytes.push_back(static_cast<unsigned char>(value));
}

// Reverses put16 and moves position past the two bytes. It makes no bounds check, so the caller
// must have made sure of the room, as the loaders do with canLoad.
uint16_t Qor_TimeTrigger::get16(const std::vector<unsigned char>& bytes, uint32_t& position) {
    const uint16_t value = static_cast<uint16_t>(bytes[position] << 8 | bytes[position + 1]);
    position += 2;
    return value;
}

// Two field bytes with the id and a two-byte scene give 2 + 1 + 2 = 5. An unknown format gives 0,
// in line with the exporters, which reject it.
uint32_t Qor_TimeTrigger::sizeOf(uint32_t fieldBytes, const Format& format, bool caseId) {
    if (!isKnownFormat(format)) return 0;
    return fieldBytes + (caseId ? 1 : 0) + sceneFieldSize(format);
}

bool Qor_TimeTrigger::canLoad(const std::vector<unsigned char>& bytes, uint32_t position,
                              uint32_t fieldBytes, unsigned char id1, unsigned char id2) {
    // The 1 stands for the case-id byte. This test must come first, since it also makes the read
    // of bytes[position] below valid.
    if (uint64_t(position) + 1 + fieldBytes > bytes.size()) return false;
    return bytes[position] == id1 || bytes[position] == id2;
}

// Gives a bare element with neither type nor children. Kinds that store values override this and
// start from pNewXmlNode instead.
xmlNode* Qor_TimeTrigger::toXmlNode() const {
    const XmlNodeSpec& spec = getNodeSpec();
    return Qor_ShowXml::newNode(spec.getXmlNodeName());
}

xmlNode* Qor_TimeTrigger::pNewXmlNode() const {
    const XmlNodeSpec& spec = getNodeSpec();
    xmlNode* node = Qor_ShowXml::newNode(spec.getXmlNodeName());
    if (!node) return nullptr;
    // getTtType() is virtual, so the element is labelled with the kind of the actual object.
    const char* type = spec.getXmlPropValue(0, getTtType());
    Qor_ShowXml::setProp(node, spec.getXmlProp(0), type ? type : "");
    Qor_ShowXml::addNumberChild(node, spec.getXmlChildNodeName(ChildScene), _triggeredScene);
    return node;
}

// Splits a 16-bit code into two children: 630 becomes hour 10 and minute 30. XmlValues rebuilds it
// as 10 * 60 + 30, and this holds for any code, since quotient and remainder together restore it.
void Qor_TimeTrigger::addHourChildren(xmlNode* node, int hourIndex, int minuteIndex,
                                      uint16_t code) {
    const XmlNodeSpec& spec = getNodeSpec();
    Qor_ShowXml::addNumberChild(node, spec.getXmlChildNodeName(hourIndex), code / 60);
    Qor_ShowXml::addNumberChild(node, spec.getXmlChildNodeName(minuteIndex), code % 60);
}
