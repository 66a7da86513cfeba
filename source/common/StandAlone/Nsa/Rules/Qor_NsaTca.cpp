/*
 * Keeps one rule as two ordered lists, conditions and actions, and converts it to bytes and to and
 * from XML. The trigger is simply the first condition, so the order of adding decides what the
 * rule means, and the public condition indexes are shifted by one to leave it out. Entries are
 * built by their own factories while XML is read and write themselves during export, while the
 * rule adds the frame around them. checkTca compares the finished rule with a device's limits;
 * exportToByteArray does not call it, so the caller has to.
 */
#include "Qor_NsaTca.h"

#include <libxml/tree.h>

#include <algorithm>
#include <new>
#include <ostream>

#include "StandAlone/Nsa/Rules/Qor_NsaTcaAction.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaCondition.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaSpecification.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaXml.h"

namespace {

// Indexed by the condition family, so the order must match the family numbers; getXmlPropValue
// limits the index to 0 to 4.
const char* const FamilyNames[] = {"port", "time", "NSA state", "specific Device", "unknown"};

void warn(const char* message) {
    Qor_Object::Qor_StaticWarningStream("Qor_NsaTca")
        << "[Qor_NsaTca::fromXmlNode]" << message << std::endl;
}

}  // namespace

const char* Qor_NsaTca::XmlNodeSpec::getXmlProp(int index) const {
    return index == 0 ? "type" : nullptr;
}

// The trigger's type has no fixed text, as it depends on the family of the condition; the overload
// with a value supplies it.
const char* Qor_NsaTca::XmlNodeSpec::getXmlPropValue(int) const { return nullptr; }

const char* Qor_NsaTca::XmlNodeSpec::getXmlPropValue(int index, int value) const {
    if (index != 0 || value < 0 || value > 4) return nullptr;
    return FamilyNames[value];
}

const char* Qor_NsaTca::XmlNodeSpec::getXmlChildNodeName(int index) const {
    // toXmlNode and fromXmlNode use these by position, so a new name belongs at the end, and the
    // bound below must grow with it.
    static const char* const names[] = {"name", "trigger", "conditions", "actions"};
    return index >= 0 && index < 4 ? names[index] : nullptr;
}

Qor_NsaTca::Qor_NsaTca(Qor_NsaShow* owner) : Qor_Object("Qor_NsaTca"), _ownerShow(owner) {}

Qor_NsaTca::~Qor_NsaTca() = default;

// Does not replace an existing trigger: on a rule that already has conditions, the new one lands
// at the end as a further condition.
void Qor_NsaTca::addTrigger(Qor_NsaTcaCondition* condition) { _conditions.push_back(condition); }

void Qor_NsaTca::addCondition(Qor_NsaTcaCondition* condition) { _conditions.push_back(condition); }

Qor_NsaTcaCondition* Qor_NsaTca::getTrigger() const {
    return _conditions.empty() ? nullptr : _conditions.front();
}

Qor_NsaTcaCondition* Qor_NsaTca::getCondition(uint32_t index) const {
    // Adding one to the index steps over the trigger. With three conditions stored, indexes 0 and
    // 1 are valid and 2 gives 3 >= 3, an error. The same comparison covers a rule with a trigger
    // alone and an empty one.
    if (size_t(index) + 1 >= _conditions.size()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, " Failed to get condition");
        return nullptr;
    }
    return _conditions[size_t(index) + 1];
}

size_t Qor_NsaTca::getConditionsCount() const {
    // The empty case is separate because the size is unsigned: 0 - 1 would give a huge count.
    return _conditions.empty() ? 0 : _conditions.size() - 1;
}

void Qor_NsaTca::deleteCondition(uint32_t index) {
    if (size_t(index) + 1 >= _conditions.size()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, " Failed to get condition");
        return;
    }
    // Only the pointer leaves the list; the condition itself is not deleted. Later conditions move
    // down by one index.
    _conditions.erase(_conditions.begin() + std::ptrdiff_t(index) + 1);
}

void Qor_NsaTca::addAction(Qor_NsaTcaAction* action) { _actions.push_back(action); }

Qor_NsaTcaAction* Qor_NsaTca::getAction(uint32_t index) const {
    if (index >= _actions.size()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, " Failed to get action");
        return nullptr;
    }
    return _actions[index];
}

// Takes the action out of the list without deleting it, so it passes to the caller, who should
// fetch the pointer with getAction first.
void Qor_NsaTca::deleteAction(uint32_t index) {
    if (index >= _actions.size()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, " Failed to get action");
        return;
    }
    _actions.erase(_actions.begin() + std::ptrdiff_t(index));
}

void Qor_NsaTca::forget(const Qor_NsaTcaCondition* condition) {
    // Compares pointers and does not touch the object, so an entry that is not in the rule changes
    // nothing.
    std::erase(_conditions, condition);
}

void Qor_NsaTca::forget(const Qor_NsaTcaAction* action) { std::erase(_actions, action); }

void Qor_NsaTca::deleteAndCleanContents() {
    // Every position is deleted, so an entry must not be in a list twice when this runs. Null
    // entries do no harm.
    for (Qor_NsaTcaCondition* condition : _conditions) delete condition;
    for (Qor_NsaTcaAction* action : _actions) delete action;
    // Emptying the lists leaves the rule usable and makes a second call harmless.
    _conditions.clear();
    _actions.clear();
}

bool Qor_NsaTca::exportToByteArray(std::vector<unsigned char>& bytes) const {
    // The rule may be appended after others, so the place of its length is remembered as an index;
    // a pointer could become invalid when the vector grows.
    const size_t start = bytes.size();
    bytes.push_back(0);
    bytes.push_back(0);
    uint16_t length = 0;
    for (const Qor_NsaTcaCondition* condition : _conditions) {
        // The length is the sum of the sizes the entries report and leaves out the two length
        // bytes. It is kept to 16 bits, a limit that checkTca tests beforehand.
        length = static_cast<uint16_t>(length + condition->getSize());
        condition->exportConditionToByteArray(bytes);
    }
    for (const Qor_NsaTcaAction* action : _actions) {
        length = static_cast<uint16_t>(length + action->getSize());
        action->exportToByteArray(bytes);
    }
    // Filled in now that the total is known: a length of 300 (0x012C) is stored as 0x2C, 0x01.
    bytes[start] = static_cast<unsigned char>(length);
    bytes[start + 1] = static_cast<unsigned char>(length >> 8);
    return true;
}

bool Qor_NsaTca::checkTca(const Qor_NsaTcaSpecification* specification) const {
    auto invalid = [](const char* message) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, message);
        return false;
    };
    if (!specification) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "No device specification");
        return false;
    }
    if (_conditions.empty()) return invalid("Tca must contains one trigger");
    // The device's limit counts further conditions, and the extra one is the trigger: a limit of 3
    // allows four stored conditions.
    if (_conditions.size() > size_t(uint16_t(specification->getMaxConditionsCount())) + 1) {
        return invalid("Tca must contains too much conditions");
    }
    if (_actions.empty()) return invalid("Tca must contains at least one action");
    if (_actions.size() > uint16_t(specification->getMaxActionsCount())) {
        return invalid("Tca must contains too much actions");
    }
    size_t total = 0;
    size_t portCount = 0;
    size_t timeCount = 0;
    for (const Qor_NsaTcaCondition* condition : _conditions) {
        total += condition->getSize();
        // The entry's check has failed, and its result is passed on without a new error from the
        // rule.
        if (!condition->checkEntry(specification)) return false;
        const uint16_t family = condition->getFamily();
        if (family == Qor_NsaTcaCondition::FamilyPort) ++portCount;
        if (family == Qor_NsaTcaCondition::FamilyTime) ++timeCount;
    }
    // The trigger is counted here as well, since the loop covers the whole condition list.
    if (portCount > specification->getMaxPortTriggerCount()) {
        return invalid("Tca contains too much port conditions");
    }
    if (timeCount > specification->getMaxTimeTriggerCount()) {
        return invalid("Tca contains too much time conditions");
    }
    for (const Qor_NsaTcaAction* action : _actions) {
        total += action->getSize();
        if (!action->checkEntry(specification)) return false;
    }
    // Summed in a wider type so that the excess can be seen: 65536 would become 0 in the 16-bit
    // length written by exportToByteArray.
    if (total > 0xFFFF) return invalid("Tca contains too much entry");
    return true;
}

xmlNode* Qor_NsaTca::toXmlNode() const {
    const XmlNodeSpec& spec = getNodeSpec();
    xmlNode* node = Qor_NsaTcaXml::newElement(spec.getXmlNodeName());
    if (!node) return nullptr;
    Qor_NsaTcaXml::addTextChild(node, spec.getXmlChildNodeName(0), _name);
    // The trigger, conditions and actions elements are written even when they hold nothing; the
    // type property is added only if there is a trigger.
    xmlNode* trigger = Qor_NsaTcaXml::addTextChild(node, spec.getXmlChildNodeName(1), "");
    if (const Qor_NsaTcaCondition* first = getTrigger()) {
        Qor_NsaTcaXml::setProp(trigger, spec.getXmlProp(0),
                               spec.getXmlPropValue(0, first->getFamily()));
        // xmlAddChild hands the child to the tree, so it is freed together with the parent node.
        if (xmlNode* child = first->toXmlNode()) xmlAddChild(trigger, child);
    }
    xmlNode* conditions = Qor_NsaTcaXml::addTextChild(node, spec.getXmlChildNodeName(2), "");
    // Starts at 1 because entry 0 was already written as the trigger.
    for (size_t i = 1; i < _conditions.size(); ++i) {
        if (!_conditions[i]) continue;
        if (xmlNode* child = _conditions[i]->toXmlNode()) xmlAddChild(conditions, child);
    }
    xmlNode* actions = Qor_NsaTcaXml::addTextChild(node, spec.getXmlChildNodeName(3), "");
    for (const Qor_NsaTcaAction* action : _actions) {
        if (!action) continue;
        if (xmlNode* child = action->toXmlNode()) xmlAddChild(actions, child);
    }
    return node;
}

bool Qor_NsaTca::fromXmlNode(const xmlNode* node) {
    const XmlNodeSpec& spec = getNodeSpec();
    if (!Qor_NsaTcaXml::isNamed(node, spec.getXmlNodeName())) {
        const char* name = node && node->name ? reinterpret_cast<const char*>(node->name) : "";
        QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string("Invalid XML node ") + name);
        return false;
    }
    // Children are handled in document order, and conditions are appended as they come. The
    // trigger element must therefore stand before the conditions element, as toXmlNode writes it,
    // or a plain condition would end up as the trigger. Elements with other names are ignored.
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (Qor_NsaTcaXml::isNamed(child, spec.getXmlChildNodeName(0))) {
            _name = Qor_NsaTcaXml::getText(child);
        } else if (Qor_NsaTcaXml::isNamed(child, spec.getXmlChildNodeName(1))) {
            if (!pReadEntries(child, true, true)) return false;
        } else if (Qor_NsaTcaXml::isNamed(child, spec.getXmlChildNodeName(2))) {
            if (!pReadEntries(child, false, true)) return false;
        } else if (Qor_NsaTcaXml::isNamed(child, spec.getXmlChildNodeName(3))) {
            if (!pReadEntries(child, false, false)) return false;
        }
    }
    return true;
}

// Reads all entries of one holder element. The conditions flag selects the list; the trigger flag
// changes the error text and the add method, though both methods append to the same list. After a
// refusal, entries read earlier stay in the rule, and factory deletes them.
bool Qor_NsaTca::pReadEntries(const xmlNode* holder, bool trigger, bool conditions) {
    // An entry left out would change what the rule means (the next condition would become
    // the trigger, an action would go missing): the whole rule is refused instead.
    auto refuse = [](const char* message) {
        warn(message);
        // The entry's own message (after the code's text) names what was wrong.
        const std::string description = Qor_Object::getLastErrorDescription();
        const size_t line = description.find('\n');
        const std::string cause = line == std::string::npos ? "" : description.substr(line + 1);
        QOR_SET_ERROR(Qor_Error_InvalidArgument,
                      std::string(message + 1) + (cause.empty() ? "" : ": " + cause));
        return false;
    };
    for (const xmlNode* entry = holder->children; entry; entry = entry->next) {
        // Text nodes, such as the line breaks and indentation between elements, are not entries.
        if (!Qor_NsaTcaXml::isElement(entry)) continue;
        if (!conditions) {
            Qor_NsaTcaAction* action = Qor_NsaTcaAction::factory(entry, this);
            if (!action) return refuse(" Failed to create action from XML node");
            addAction(action);
            continue;
        }
        Qor_NsaTcaCondition* condition = Qor_NsaTcaCondition::factory(entry, this);
        if (!condition)
            return refuse(trigger ? " Failed to create trigger from XML node"
                                  : " Failed to create condition from XML node");
        trigger ? addTrigger(condition) : addCondition(condition);
    }
    return true;
}

const Qor_NsaTca::XmlNodeSpec& Qor_NsaTca::getNodeSpec() {
    // Built on the first call and shared by all rules; it holds no state of its own.
    static const XmlNodeSpec description;
    return description;
}

Qor_NsaTca* Qor_NsaTca::factory(const xmlNode* node, Qor_NsaShow* owner) {
    Qor_NsaTca* tca = new (std::nothrow) Qor_NsaTca(owner);
    if (!tca) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return nullptr;
    }
    if (!tca->fromXmlNode(node)) {
        // The rule may already own entries read before the failure, and its destructor would not
        // delete them.
        tca->deleteAndCleanContents();
        delete tca;
        return nullptr;
    }
    return tca;
}

uint16_t Qor_NsaTca::getCastedEntryHeaderForExport(EntryHeader header) {
    // Bit 0 holds the gender, bit 1 the negation and the type starts at bit 2: a negated action of
    // type 5 gives 1 + 2 + 20 = 23. That leaves 14 bits for the type, so higher bits of it would
    // be cut off.
    return static_cast<uint16_t>(uint32_t(header.gender) | (header.negate ? 2u : 0u) |
                                 (uint32_t(header.type) << 2));
}

void Qor_NsaTca::appendParameter(std::vector<unsigned char>& bytes, Qor_Uint24_t value) {
    const uint32_t word = value;
    // Exactly three bytes are written: 0x012345 becomes 0x45, 0x23, 0x01.
    bytes.push_back(static_cast<unsigned char>(word));
    bytes.push_back(static_cast<unsigned char>(word >> 8));
    bytes.push_back(static_cast<unsigned char>(word >> 16));
}

bool Qor_NsaTca::checkEntryRow(const std::vector<uint16_t>& availableTypes,
                               int32_t deviceShowVersion, uint16_t type,
                               const EntryInformations* row, size_t parameterCount,
                               const EntryCheckMessages& messages) {
    // A type needs both a row in the table and a place in the device's list. The row is tested
    // first because the checks below read from it, and the first check that fails decides the
    // message.
    if (!row ||
        std::find(availableTypes.begin(), availableTypes.end(), type) == availableTypes.end()) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, messages.invalidType);
        return false;
    }
    if (deviceShowVersion < row->minimumShowVersion) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, messages.showVersion);
        return false;
    }
    if (parameterCount != row->parameterCount) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, messages.parameterCount);
        return false;
    }
    return true;
}
