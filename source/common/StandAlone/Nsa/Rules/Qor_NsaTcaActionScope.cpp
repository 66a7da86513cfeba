/*
 * Holds the part common to actions that work on a scene, a zone or the whole show: an index and a
 * mode that says what the index refers to. The two are always stored together, since the same
 * index means different things in different modes. Constants are looked up in the owner show,
 * while device variables pass unchecked. For XML, the caller supplies a descriptor, so derived
 * classes can add children after index and mode, and reading returns its results to the caller
 * instead of storing them.
 */
#include "Qor_NsaTcaActionScope.h"

#include <optional>

#include "StandAlone/Nsa/Rules/Qor_NsaTcaTarget.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaXml.h"

namespace {

// The order must follow the numbers of SceneModifierMode: writing uses the mode as a position
// here, and reading turns the position back into a mode.
const char* const ModeNames[] = {"specificToScene", "specificToZone", "global"};

const char* modeName(uint32_t mode) { return mode < 3 ? ModeNames[mode] : nullptr; }

// Only child 1 holds a mode, so texts of other children pass. The comparison is exact, including
// case.
bool isModeText(size_t index, const std::string& text) {
    if (index != 1) return true;
    for (const char* name : ModeNames) {
        if (text == name) return true;
    }
    return false;
}

}  // namespace

const char* Qor_NsaTcaActionScope::XmlNodeSpec::getXmlChildNodeName(int index) const {
    return index >= 0 && index < _childCount ? _childNames[index] : nullptr;
}

const char* Qor_NsaTcaActionScope::XmlNodeSpec::getXmlChildNodeValue(int index, int value) const {
    // Only child 1 has named values: value 2 gives "global", while 3 or a negative value gives
    // null.
    return index == 1 && value >= 0 ? modeName(uint32_t(value)) : nullptr;
}

Qor_NsaTcaActionScope::Qor_NsaTcaActionScope(ActionType type, Qor_NsaTca* owner, const Texts& texts)
    : Qor_NsaTcaAction(type, owner), _texts(texts) {}

void Qor_NsaTcaActionScope::setSceneAffected(const Qor_NsaScene* scene) {
    setIndexAffected(Qor_NsaTcaTarget::sceneIndexOf(getOwnerShow(), scene, "Unknown Scene"),
                     Qor_NsaTcaSpecification::SpecificToScene);
}

void Qor_NsaTcaActionScope::setZoneAffected(const Qor_NsaZone* zone) {
    setIndexAffected(Qor_NsaTcaTarget::zoneIndexOf(getOwnerShow(), zone, "Unknown zone"),
                     Qor_NsaTcaSpecification::SpecificToZone);
}

void Qor_NsaTcaActionScope::setGlobalAffected() {
    // The index has no meaning in global mode; a constant 0 replaces whatever scene or zone was
    // set before.
    setIndexAffected(Qor_NsaTcaVariable(0), Qor_NsaTcaSpecification::Global);
}

void Qor_NsaTcaActionScope::setIndexAffected(const Qor_NsaTcaVariable& index,
                                             SceneModifierMode mode) {
    _indexAffected = index;
    _mode = mode;
}

const Qor_NsaScene* Qor_NsaTcaActionScope::getSceneAffected() const {
    if (_mode != Qor_NsaTcaSpecification::SpecificToScene) {
        QOR_SET_ERROR(Qor_Error_UsageError,
                      "Must be use only if SceneModifierMode = SpecificToScene");
    }
    return Qor_NsaTcaTarget::sceneAt(getOwnerShow(), _indexAffected, _texts.sceneNotConstant);
}

const Qor_NsaZone* Qor_NsaTcaActionScope::getZoneAffected() const {
    if (_mode != Qor_NsaTcaSpecification::SpecificToZone) {
        QOR_SET_ERROR(Qor_Error_UsageError,
                      "Must be use only if SceneModifierMode = SpecificToZone");
    }
    return Qor_NsaTcaTarget::zoneAt(getOwnerShow(), _indexAffected,
                                    "This is not a constant, can't return zone");
}

bool Qor_NsaTcaActionScope::checkScope() const {
    // A variable index ends the check before the mode is examined.
    if (!_indexAffected.isConstant()) return true;
    const std::string head = std::string(_texts.className) + " : Invalid Action parameters,";
    switch (_mode) {
        case Qor_NsaTcaSpecification::SpecificToScene:
            if (Qor_NsaTcaTarget::hasScene(getOwnerShow(), _indexAffected)) return true;
            QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, head + " scene don't exist");
            return false;
        case Qor_NsaTcaSpecification::SpecificToZone:
            if (Qor_NsaTcaTarget::hasZone(getOwnerShow(), _indexAffected)) return true;
            QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, head + " zone don't exist");
            return false;
        case Qor_NsaTcaSpecification::Global:
            return true;
    }
    // Reached only when the mode is none of the three. The switch has no default, so a compiler
    // can warn if an enumerator is added without a case.
    QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, head + _texts.unknownModeTail);
    return false;
}

bool Qor_NsaTcaActionScope::checkValueLimit(const Qor_NsaTcaVariable& value,
                                            uint32_t maxValue) const {
    // The limit itself is allowed: with 6000 as limit, 6000 passes and 6001 sets the error.
    if (!value.isConstant() || value.getValue() <= maxValue) return true;
    QOR_SET_ERROR(
        Qor_Error_Qor_InvalidShow,
        std::string(_texts.className) + " : Invalid Action parameters, value above getMaxValue");
    return false;
}

bool Qor_NsaTcaActionScope::acceptValue(const Qor_NsaTcaVariable& value, uint32_t maxValue) {
    // Read before the isConstant test, so the conversion also runs for a device variable.
    const uint32_t number = value.toUint32();
    // Only a constant is an amount; a device variable's number names a quantity.
    if (value.isConstant() && number > maxValue) {
        QOR_SET_ERROR(Qor_Error_UsageError, "Parameters > max parameters, please use getMaxValue");
        return false;
    }
    return true;
}

std::vector<Qor_Uint24_t> Qor_NsaTcaActionScope::getScopeParameters() const {
    return {_indexAffected.toRaw(), Qor_Uint24_t(uint32_t(_mode))};
}

xmlNode* Qor_NsaTcaActionScope::toScopeXmlNode(const XmlNodeSpec& spec) const {
    xmlNode* node = Qor_NsaTcaAction::toXmlNode();
    Qor_NsaTcaXml::addTextChild(node, spec.getXmlChildNodeName(0), _indexAffected.toXmlText());
    // The name is null for a mode outside the three; an empty text is then written, which
    // isModeText does not accept on reading.
    const char* mode = spec.getXmlChildNodeValue(1, int(_mode));
    Qor_NsaTcaXml::addTextChild(node, spec.getXmlChildNodeName(1), mode ? mode : "");
    return node;
}

bool Qor_NsaTcaActionScope::readScopeXml(const xmlNode* node, const XmlNodeSpec& spec,
                                         int childCount, Qor_NsaTcaVariable& index,
                                         SceneModifierMode& mode,
                                         std::vector<Qor_NsaTcaVariable>& values) const {
    if (!checkXmlType(node)) return false;
    std::vector<const char*> names;
    // The names are collected in descriptor order, so the position in texts equals the child
    // number, on which isModeText relies.
    for (int i = 0; i < childCount; ++i) names.push_back(spec.getXmlChildNodeName(i));
    std::vector<std::optional<std::string>> texts;
    if (!Qor_NsaTcaXml::collectChildren(node, names.data(), names.size(), texts, isModeText)) {
        return false;
    }
    // All children are required, and the outputs are written only after this loop, so a missing
    // child leaves the caller's variables untouched.
    for (const std::optional<std::string>& text : texts) {
        if (!text) return false;
    }
    index = Qor_NsaTcaVariable::fromXmlText(*texts[0]);
    mode = Qor_NsaTcaSpecification::SpecificToScene;
    // Turns the name back into its number: "specificToZone" is found at position 1 and becomes
    // mode 1.
    for (uint32_t m = 0; m < 3; ++m) {
        if (*texts[1] == ModeNames[m]) mode = static_cast<SceneModifierMode>(m);
    }
    values.clear();
    // Children from 2 on are plain variables: a count of 3 gives one value, a count of 2 leaves
    // the list empty.
    for (size_t i = 2; i < texts.size(); ++i) {
        values.push_back(Qor_NsaTcaVariable::fromXmlText(*texts[i]));
    }
    return true;
}
