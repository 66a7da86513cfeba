/*
 * Turns the six kinds of time condition into XML and back, checks their days against the device,
 * and supplies the binary parameter block from the shared time trigger. Each kind describes itself
 * as a list of wrapper children, flagged as hour or day; toTimeXmlNode writes such a list and
 * readTimeXml walks the same children, giving each decoded value to a small lambda that calls the
 * kind's setter. A wrapper added to a kind therefore has to go into both its toXmlNode and its
 * fromXmlNode. Kinds that hold a day also pass it through checkDay.
 */
#include "Qor_NsaTcaConditionTime.h"

#include <libxml/tree.h>

#include "StandAlone/Nsa/Rules/Qor_NsaTcaSpecification.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaXml.h"

namespace {

// The kinds pass this one name to Qor_Object, so it does not tell them apart; the ConditionType
// does.
const char* const ClassName = "Qor_NsaTcaConditionTime";

using H = Qor_CodedHour;
using D = Qor_CodedDay;
using T = Qor_NsaTcaConditionTime;

}  // namespace

// The position in the table is the child number, so entries must stay in step with ChildIndex: 2
// gives "triggerHour" and 10 gives "repeatHour". Inserting a name in the middle would shift the
// later ones and change the XML that is written and accepted.
const char* Qor_NsaTcaConditionTime::XmlNodeSpec::getXmlChildNodeName(int index) const {
    static const char* const names[] = {
        nullptr, "hour",     "triggerHour", "minute",     "day",        "triggerDay", "fromDay",
        "toDay", "fromHour", "toHour",      "repeatHour", "fromMinute", "toMinute",   "frequency"};
    // Index 0 is inside the table but holds null, so it gives the same answer as -1 or 14.
    return index >= 0 && index < 14 ? names[index] : nullptr;
}

// Virtual bases are constructed by the most derived class, which is why Qor_Object gets its name
// in the constructors of the kinds and not here.
Qor_NsaTcaConditionTime::Qor_NsaTcaConditionTime(ConditionType type, Qor_NsaTca* owner)
    : Qor_NsaTcaCondition(type, owner) {}

Qor_NsaTcaConditionTime::~Qor_NsaTcaConditionTime() = default;

size_t Qor_NsaTcaConditionTime::getSizeParameters() const {
    // These arguments must match those in exportParametersToByteArray, or the announced size and
    // the bytes written would no longer agree.
    return getMemorySizeCaseId(NoScene, false);
}

bool Qor_NsaTcaConditionTime::exportParametersToByteArray(std::vector<unsigned char>& bytes) const {
    exportToByteArrayCaseId(bytes, NoScene, false);
    return true;
}

xmlNode* Qor_NsaTcaConditionTime::toXmlNode() const { return Qor_NsaTcaCondition::toXmlNode(); }

bool Qor_NsaTcaConditionTime::fromXmlNode(const xmlNode* node) {
    // The type is checked first, so an element of another kind leaves the negate flag untouched.
    if (!checkXmlType(node)) return false;
    std::string negate;
    // The setter runs whether or not the attribute exists, so a missing "negate" clears a flag set
    // earlier. The comparison is exact: "TRUE" or "1" count as false.
    setNegate(Qor_NsaTcaXml::getProp(node, "negate", negate) && negate == "true");
    return true;
}

const Qor_NsaTcaConditionTime::XmlNodeSpec& Qor_NsaTcaConditionTime::getNodeSpec() {
    // Built on the first call and shared by all the kinds from then on.
    static const XmlNodeSpec description;
    return description;
}

// Makes the condition element, then for each field a wrapper holding one coded hour or coded day
// element. Wrappers appear in the order of the list.
xmlNode* Qor_NsaTcaConditionTime::toTimeXmlNode(std::initializer_list<Field> fields) const {
    // The qualified name is essential: a plain toXmlNode() would dispatch to the kind's override,
    // which calls this method again, and the recursion would not end.
    xmlNode* node = Qor_NsaTcaCondition::toXmlNode();
    for (const Field& field : fields) {
        xmlNode* wrapper =
            Qor_NsaTcaXml::addTextChild(node, getNodeSpec().getXmlChildNodeName(field.child), "");
        // The code is a bare number that fits either type, so the flag alone decides how it is
        // interpreted and which element name it gets.
        xmlNode* inner = field.hour ? H(field.code).toXmlNode() : D(field.code).toXmlNode();
        if (wrapper && inner) {
            // Once added, the inner node belongs to the wrapper and is freed along with the tree.
            xmlAddChild(wrapper, inner);
        } else if (inner) {
            // Without a wrapper nothing owns the inner node, so it has to be freed here.
            xmlFreeNode(inner);
        }
    }
    return node;
}

// Matches every child of the element against the listed wrappers and passes each decoded value to
// apply with its child number. The order of children in the XML does not matter, and names that
// are not listed are skipped. An absent wrapper is no error and its value stays as it was; for a
// repeated one, apply runs again.
bool Qor_NsaTcaConditionTime::readTimeXml(const xmlNode* node,
                                          std::initializer_list<std::pair<int, bool>> wrappers,
                                          const Apply& apply) {
    // Qualified for the same reason as in toTimeXmlNode: the virtual call would reach the kind's
    // fromXmlNode and come straight back here.
    if (!Qor_NsaTcaConditionTime::fromXmlNode(node)) return false;
    for (const xmlNode* child = node->children; child; child = child->next) {
        for (const auto& [index, hour] : wrappers) {
            if (!Qor_NsaTcaXml::isNamed(child, getNodeSpec().getXmlChildNodeName(index))) continue;
            // The flag selects the expected element name, so a coded day inside an hour wrapper is
            // skipped and not decoded as an hour.
            const char* innerName =
                hour ? H::getNodeSpec().getXmlNodeName() : D::getNodeSpec().getXmlNodeName();
            for (const xmlNode* inner = child->children; inner; inner = inner->next) {
                if (!Qor_NsaTcaXml::isNamed(inner, innerName)) continue;
                H codedHour;
                D codedDay;
                // Values applied before the failure remain set, so the object may be half filled
                // when false comes back. Qor_NsaTcaEntryFactory deletes the entry in that case.
                if (!(hour ? codedHour.fromXmlNode(inner) : codedDay.fromXmlNode(inner))) {
                    return false;
                }
                // Both types are narrowed to the same unsigned short; apply has to rebuild the
                // right one from the child number.
                apply(index, hour ? static_cast<unsigned short>(codedHour)
                                  : static_cast<unsigned short>(codedDay));
            }
        }
    }
    return true;
}

// The text in what needs its own trailing space: "starting " yields "Couldn't use this starting
// coded day.", and an empty string yields "Couldn't use this coded day."
bool Qor_NsaTcaConditionTime::checkDay(const Qor_NsaTcaSpecification* specification,
                                       unsigned short day, const char* kind, const char* what) {
    // The specification is dereferenced at once, so callers must pass one that is not null.
    if (specification->isCodedDayAvailable(D(day))) return true;
    QOR_SET_ERROR(Qor_Error_Qor_InvalidShow,
                  std::string(kind) + " : Couldn't use this " + what +
                      "coded day. Please use Qor_NsaSpecification::getAvailableCodedDays.");
    return false;
}

// Every day, specific hour.

Qor_NsaTcaConditionTimeEveryDaySpecificHour::Qor_NsaTcaConditionTimeEveryDaySpecificHour(
    Qor_NsaTca* owner)
    : Qor_Object(ClassName), Qor_NsaTcaConditionTime(TimeEveryDaySpecificHour, owner) {}

Qor_NsaTcaConditionTimeEveryDaySpecificHour::~Qor_NsaTcaConditionTimeEveryDaySpecificHour() =
    default;

xmlNode* Qor_NsaTcaConditionTimeEveryDaySpecificHour::toXmlNode() const {
    return toTimeXmlNode({{T::ChildTriggerHour, true, getTriggerHour()}});
}

bool Qor_NsaTcaConditionTimeEveryDaySpecificHour::fromXmlNode(const xmlNode* node) {
    // With a single wrapper listed, the lambda can ignore the child number.
    return readTimeXml(node, {{T::ChildTriggerHour, true}},
                       [this](int, unsigned short code) { setTriggerHour(H(code)); });
}

// Specific day, specific hour.

Qor_NsaTcaConditionTimeSpecificDaySpecificHour::Qor_NsaTcaConditionTimeSpecificDaySpecificHour(
    Qor_NsaTca* owner)
    : Qor_Object(ClassName), Qor_NsaTcaConditionTime(TimeSpecificDaySpecificHour, owner) {}

Qor_NsaTcaConditionTimeSpecificDaySpecificHour::~Qor_NsaTcaConditionTimeSpecificDaySpecificHour() =
    default;

bool Qor_NsaTcaConditionTimeSpecificDaySpecificHour::checkParameters(
    const Qor_NsaTcaSpecification* specification) const {
    // Only the day depends on the device here; the hour is not checked.
    return checkDay(specification, getTriggedDay(),
                    "Qor_NsaTcaConditionTimeSpecificDaySpecificHour", "");
}

xmlNode* Qor_NsaTcaConditionTimeSpecificDaySpecificHour::toXmlNode() const {
    return toTimeXmlNode({{T::ChildTriggerHour, true, getTriggerHour()},
                          {T::ChildTriggerDay, false, getTriggedDay()}});
}

bool Qor_NsaTcaConditionTimeSpecificDaySpecificHour::fromXmlNode(const xmlNode* node) {
    return readTimeXml(node, {{T::ChildTriggerHour, true}, {T::ChildTriggerDay, false}},
                       [this](int child, unsigned short code) {
                           // Just two children are listed, so whatever is not the hour is the day.
                           // A third wrapper would need a test of its own.
                           if (child == T::ChildTriggerHour) {
                               setTriggerHour(H(code));
                           } else {
                               setTriggerDay(code);
                           }
                       });
}

// Between two days, specific hour.

Qor_NsaTcaConditionTimeBetween2DaysSpecificHour::Qor_NsaTcaConditionTimeBetween2DaysSpecificHour(
    Qor_NsaTca* owner)
    : Qor_Object(ClassName), Qor_NsaTcaConditionTime(TimeBetween2DaysSpecificHour, owner) {}

Qor_NsaTcaConditionTimeBetween2DaysSpecificHour::
    ~Qor_NsaTcaConditionTimeBetween2DaysSpecificHour() = default;

bool Qor_NsaTcaConditionTimeBetween2DaysSpecificHour::checkParameters(
    const Qor_NsaTcaSpecification* specification) const {
    const char* kind = "Qor_NsaTcaConditionTimeBetween2DaysSpecificHour";
    // A refused starting day ends the check, so the ending day is not looked at and a single error
    // is set.
    return checkDay(specification, getStartingDay(), kind, "starting ") &&
           checkDay(specification, getEndingDay(), kind, "ending ");
}

xmlNode* Qor_NsaTcaConditionTimeBetween2DaysSpecificHour::toXmlNode() const {
    return toTimeXmlNode({{T::ChildTriggerHour, true, getTriggerHour()},
                          {T::ChildFromDay, false, getStartingDay()},
                          {T::ChildToDay, false, getEndingDay()}});
}

bool Qor_NsaTcaConditionTimeBetween2DaysSpecificHour::fromXmlNode(const xmlNode* node) {
    return readTimeXml(
        node, {{T::ChildTriggerHour, true}, {T::ChildFromDay, false}, {T::ChildToDay, false}},
        [this](int child, unsigned short code) {
            // A call carries one child number, so at most one of these tests matches.
            if (child == T::ChildTriggerHour) setTriggerHour(H(code));
            if (child == T::ChildFromDay) setStartingDay(D(code));
            if (child == T::ChildToDay) setEndingDay(D(code));
        });
}

// The repeated kinds write and read their three hours the same way.

namespace {

// Sets the hour that the child number names and ignores other numbers. Kinds with days can thus
// pass every child through it and handle the days themselves: 8 sets the starting hour, while 6
// (fromDay) changes nothing. It is a template because it calls the setters on the concrete kind.
template <typename Kind>
void applyHours(Kind& kind, int child, unsigned short code) {
    if (child == T::ChildFromHour) kind.setStartingHour(H(code));
    if (child == T::ChildToHour) kind.setEndingHour(H(code));
    if (child == T::ChildRepeatHour) kind.setRepeatHour(H(code));
}

}  // namespace

Qor_NsaTcaConditionTimeEveryDayBetween2HoursRepeatedly::
    Qor_NsaTcaConditionTimeEveryDayBetween2HoursRepeatedly(Qor_NsaTca* owner)
    : Qor_Object(ClassName), Qor_NsaTcaConditionTime(TimeEveryDayBetween2HoursRepeatedly, owner) {}

Qor_NsaTcaConditionTimeEveryDayBetween2HoursRepeatedly::
    ~Qor_NsaTcaConditionTimeEveryDayBetween2HoursRepeatedly() = default;

xmlNode* Qor_NsaTcaConditionTimeEveryDayBetween2HoursRepeatedly::toXmlNode() const {
    return toTimeXmlNode({{T::ChildFromHour, true, getStartingHour()},
                          {T::ChildToHour, true, getEndingHour()},
                          {T::ChildRepeatHour, true, getRepeatHour()}});
}

bool Qor_NsaTcaConditionTimeEveryDayBetween2HoursRepeatedly::fromXmlNode(const xmlNode* node) {
    // The three wrappers are all hours, so applyHours covers every child that can arrive.
    return readTimeXml(
        node, {{T::ChildFromHour, true}, {T::ChildToHour, true}, {T::ChildRepeatHour, true}},
        [this](int child, unsigned short code) { applyHours(*this, child, code); });
}

Qor_NsaTcaConditionTimeSpecificDayBetween2HoursRepeatedly::
    Qor_NsaTcaConditionTimeSpecificDayBetween2HoursRepeatedly(Qor_NsaTca* owner)
    : Qor_Object(ClassName),
      Qor_NsaTcaConditionTime(TimeSpecificDayBetween2HoursRepeatedly, owner) {}

Qor_NsaTcaConditionTimeSpecificDayBetween2HoursRepeatedly::
    ~Qor_NsaTcaConditionTimeSpecificDayBetween2HoursRepeatedly() = default;

bool Qor_NsaTcaConditionTimeSpecificDayBetween2HoursRepeatedly::checkParameters(
    const Qor_NsaTcaSpecification* specification) const {
    return checkDay(specification, getTriggedDay(),
                    "Qor_NsaTcaConditionTimeSpecificDayBetween2HoursRepeatedly", "");
}

xmlNode* Qor_NsaTcaConditionTimeSpecificDayBetween2HoursRepeatedly::toXmlNode() const {
    // The day is written after the hours, but readTimeXml finds it in any position.
    return toTimeXmlNode({{T::ChildFromHour, true, getStartingHour()},
                          {T::ChildToHour, true, getEndingHour()},
                          {T::ChildRepeatHour, true, getRepeatHour()},
                          {T::ChildTriggerDay, false, getTriggedDay()}});
}

bool Qor_NsaTcaConditionTimeSpecificDayBetween2HoursRepeatedly::fromXmlNode(const xmlNode* node) {
    return readTimeXml(node,
                       {{T::ChildFromHour, true},
                        {T::ChildToHour, true},
                        {T::ChildRepeatHour, true},
                        {T::ChildTriggerDay, false}},
                       [this](int child, unsigned short code) {
                           // For a triggerDay child this call does nothing, and the next line
                           // takes the value.
                           applyHours(*this, child, code);
                           if (child == T::ChildTriggerDay) setTriggerDay(D(code));
                       });
}

Qor_NsaTcaConditionTimeBetween2DaysBetween2HoursRepeatedly::
    Qor_NsaTcaConditionTimeBetween2DaysBetween2HoursRepeatedly(Qor_NsaTca* owner)
    : Qor_Object(ClassName),
      Qor_NsaTcaConditionTime(TimeBetween2DaysBetween2HoursRepeatedly, owner) {}

Qor_NsaTcaConditionTimeBetween2DaysBetween2HoursRepeatedly::
    ~Qor_NsaTcaConditionTimeBetween2DaysBetween2HoursRepeatedly() = default;

bool Qor_NsaTcaConditionTimeBetween2DaysBetween2HoursRepeatedly::checkParameters(
    const Qor_NsaTcaSpecification* specification) const {
    const char* kind = "Qor_NsaTcaConditionTimeBetween2DaysBetween2HoursRepeatedly";
    // The days are tested one at a time for availability, the starting day first; the hours and
    // the repeat interval are not part of the check.
    return checkDay(specification, getStartingDay(), kind, "starting ") &&
           checkDay(specification, getEndingDay(), kind, "ending ");
}

xmlNode* Qor_NsaTcaConditionTimeBetween2DaysBetween2HoursRepeatedly::toXmlNode() const {
    // Uses five of the wrappers, the most of any kind; the flags must be the same as in
    // fromXmlNode, since they decide which inner element is written and which is looked for.
    return toTimeXmlNode({{T::ChildFromHour, true, getStartingHour()},
                          {T::ChildToHour, true, getEndingHour()},
                          {T::ChildRepeatHour, true, getRepeatHour()},
                          {T::ChildFromDay, false, getStartingDay()},
                          {T::ChildToDay, false, getEndingDay()}});
}

bool Qor_NsaTcaConditionTimeBetween2DaysBetween2HoursRepeatedly::fromXmlNode(const xmlNode* node) {
    return readTimeXml(node,
                       {{T::ChildFromHour, true},
                        {T::ChildToHour, true},
                        {T::ChildRepeatHour, true},
                        {T::ChildFromDay, false},
                        {T::ChildToDay, false}},
                       [this](int child, unsigned short code) {
                           applyHours(*this, child, code);
                           // The number is rebuilt as a coded day here because apply carries only
                           // the raw code.
                           if (child == T::ChildFromDay) setStartingDay(D(code));
                           if (child == T::ChildToDay) setEndingDay(D(code));
                       });
}
