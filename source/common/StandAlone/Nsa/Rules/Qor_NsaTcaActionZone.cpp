/*
 * Implements actions that pick a scene within one zone. A shared base stores the zone index and
 * the priority and checks a constant index against the owner show. Two branches build on it, one
 * with a roll flag and one with a restart flag, and they differ in child order, in flag text and
 * in how the flag reaches the device. Each branch reads all three children before it stores any of
 * them.
 */
#include "Qor_NsaTcaActionZone.h"

#include <optional>

#include "StandAlone/Nsa/Rules/Qor_NsaTcaTarget.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaXml.h"

namespace {

// Taking the array by reference fixes its length at three, so a list of another size does not
// compile.
const char* childName(int index, const char* const (&names)[3]) {
    return index >= 0 && index < 3 ? names[index] : nullptr;
}

// Checks only child 1, the roll flag of the roll branch; the restart branch has its priority there
// and must not use this test.
bool isFlagText(size_t index, const std::string& text) {
    return index != 1 || text == "true" || text == "false";
}

}  // namespace

// Only the pointer to the kind name is kept, so it must outlive the action, as a string literal
// does.
Qor_NsaTcaActionZone::Qor_NsaTcaActionZone(ActionType type, Qor_NsaTca* owner, const char* kindName)
    : Qor_NsaTcaAction(type, owner), _kindName(kindName) {}

void Qor_NsaTcaActionZone::setZone(const Qor_NsaZone* zone) {
    _zoneIndex = Qor_NsaTcaTarget::zoneIndexOf(getOwnerShow(), zone, "Unknown zone");
}

const Qor_NsaZone* Qor_NsaTcaActionZone::getZone() const {
    const Qor_NsaZone* zone = Qor_NsaTcaTarget::zoneAt(getOwnerShow(), _zoneIndex,
                                                       "This is not a constant, can't return zone");
    (void)_zoneIndex.toUint32();  // the variable's own report comes last
    return zone;
}

bool Qor_NsaTcaActionZone::checkParameters(const Qor_NsaTcaSpecification*) const {
    // A variable index is accepted without a lookup; a constant has to name an existing zone.
    if (!_zoneIndex.isConstant() || Qor_NsaTcaTarget::hasZone(getOwnerShow(), _zoneIndex)) {
        return true;
    }
    QOR_SET_ERROR(Qor_Error_Qor_InvalidShow,
                  std::string(_kindName) + " : Invalid Action parameters, zone don't exist");
    return false;
}

const char* Qor_NsaTcaActionZoneRoll::XmlNodeSpec::getXmlChildNodeName(int index) const {
    // The flag stands before the priority here, unlike in the restart branch.
    static const char* const names[3] = {"zoneIndex", "rollAtEnd", "priority"};
    return childName(index, names);
}

std::vector<Qor_Uint24_t> Qor_NsaTcaActionZoneRoll::getParameters() const {
    // Flag and priority share one number. The priority is at most 255, so it cannot reach the 256
    // of the flag: priority 100 gives 356 with the flag and 100 without.
    return {getZoneIndex().toRaw(), Qor_Uint24_t((_rollAtEnd ? 256u : 0u) + getPriority())};
}

xmlNode* Qor_NsaTcaActionZoneRoll::toXmlNode() const {
    xmlNode* node = Qor_NsaTcaAction::toXmlNode();
    const XmlNodeSpec& spec = getNodeSpec();
    Qor_NsaTcaXml::addTextChild(node, spec.getXmlChildNodeName(0), getZoneIndex().toXmlText());
    // Written as words, the only two texts that isFlagText lets through on reading.
    Qor_NsaTcaXml::addTextChild(node, spec.getXmlChildNodeName(1), _rollAtEnd ? "true" : "false");
    Qor_NsaTcaXml::addTextChild(node, spec.getXmlChildNodeName(2), std::to_string(getPriority()));
    return node;
}

bool Qor_NsaTcaActionZoneRoll::fromXmlNode(const xmlNode* node) {
    if (!checkXmlType(node)) return false;
    const XmlNodeSpec& spec = getNodeSpec();
    const char* const names[] = {spec.getXmlChildNodeName(0), spec.getXmlChildNodeName(1),
                                 spec.getXmlChildNodeName(2)};
    std::vector<std::optional<std::string>> texts;
    // A flag text other than the two words ends the read here, before any setter has run.
    if (!Qor_NsaTcaXml::collectChildren(node, names, 3, texts, isFlagText)) return false;
    if (!texts[0] || !texts[1] || !texts[2]) return false;
    setZoneIndex(Qor_NsaTcaVariable::fromXmlText(*texts[0]));
    // The text is known to be one of the two words, so anything but "true" means false.
    setRollAtEnd(*texts[1] == "true");
    setPriority(static_cast<unsigned char>(Qor_NsaTcaXml::parseDecimal(*texts[2])));
    return true;
}

const Qor_NsaTcaActionZoneRoll::XmlNodeSpec& Qor_NsaTcaActionZoneRoll::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}

const char* Qor_NsaTcaActionZoneRestart::XmlNodeSpec::getXmlChildNodeName(int index) const {
    // These positions must match those used in toXmlNode and fromXmlNode below.
    static const char* const names[3] = {"zoneIndex", "priority", "alwaysRestart"};
    return childName(index, names);
}

std::vector<Qor_Uint24_t> Qor_NsaTcaActionZoneRestart::getParameters() const {
    // The flag is a third item of its own, not packed with the priority: priority 100 with restart
    // gives the raw index, 100, 1.
    return {getZoneIndex().toRaw(), Qor_Uint24_t(getPriority()),
            Qor_Uint24_t(_alwaysRestart ? 1 : 0)};
}

xmlNode* Qor_NsaTcaActionZoneRestart::toXmlNode() const {
    xmlNode* node = Qor_NsaTcaAction::toXmlNode();
    const XmlNodeSpec& spec = getNodeSpec();
    Qor_NsaTcaXml::addTextChild(node, spec.getXmlChildNodeName(0), getZoneIndex().toXmlText());
    Qor_NsaTcaXml::addTextChild(node, spec.getXmlChildNodeName(1), std::to_string(getPriority()));
    // Written as a digit because the reader parses this flag as a number.
    Qor_NsaTcaXml::addTextChild(node, spec.getXmlChildNodeName(2), _alwaysRestart ? "1" : "0");
    return node;
}

bool Qor_NsaTcaActionZoneRestart::fromXmlNode(const xmlNode* node) {
    if (!checkXmlType(node)) return false;
    const XmlNodeSpec& spec = getNodeSpec();
    const char* const names[] = {spec.getXmlChildNodeName(0), spec.getXmlChildNodeName(1),
                                 spec.getXmlChildNodeName(2)};
    std::vector<std::optional<std::string>> texts;
    Qor_NsaTcaXml::collectChildren(node, names, 3, texts);
    // A missing child leaves zone, priority and flag unchanged.
    if (!texts[0] || !texts[1] || !texts[2]) return false;
    setZoneIndex(Qor_NsaTcaVariable::fromXmlText(*texts[0]));
    setPriority(static_cast<unsigned char>(Qor_NsaTcaXml::parseDecimal(*texts[1])));
    // Any number other than zero counts as set, so "2" reads as true and is written back as "1".
    setAlwaysRestart(Qor_NsaTcaXml::parseDecimal(*texts[2]) != 0);
    return true;
}

const Qor_NsaTcaActionZoneRestart::XmlNodeSpec& Qor_NsaTcaActionZoneRestart::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}
