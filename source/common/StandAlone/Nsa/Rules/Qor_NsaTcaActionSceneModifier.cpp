/*
 * Adds one limited value to the scope of an action, and carries it through parameters, check and
 * XML. The limit comes from the concrete kind through getMaxValue, and applies to constants only.
 * Index and mode are always handled by the scope base, with the value last.
 */
#include "Qor_NsaTcaActionSceneModifier.h"

#include "StandAlone/Nsa/Rules/Qor_NsaTcaXml.h"

namespace {

const char* const ChildNames[] = {"index", "mode", "value"};

// The second text starts with a space because it is appended directly after a comma.
const Qor_NsaTcaActionScope::Texts ModifierTexts = {"Qor_NsaTcaActionSceneModifier",
                                                    " unknown Scene Modifier Mode",
                                                    "This is not a constant, can't return scene"};

}  // namespace

// The descriptor keeps the pointer to the names, not a copy, so the array needs static lifetime,
// and the count must match its length.
Qor_NsaTcaActionSceneModifier::XmlNodeSpec::XmlNodeSpec()
    : Qor_NsaTcaActionScope::XmlNodeSpec(ChildNames, 3) {}

Qor_NsaTcaActionSceneModifier::Qor_NsaTcaActionSceneModifier(ActionType type, Qor_NsaTca* owner)
    : Qor_NsaTcaActionScope(type, owner, ModifierTexts) {}

void Qor_NsaTcaActionSceneModifier::setValue(const Qor_NsaTcaVariable& value) {
    if (acceptValue(value, getMaxValue())) _value = value;
}

std::vector<Qor_Uint24_t> Qor_NsaTcaActionSceneModifier::getParameters() const {
    std::vector<Qor_Uint24_t> parameters = getScopeParameters();
    parameters.push_back(_value.toRaw());
    return parameters;
}

bool Qor_NsaTcaActionSceneModifier::checkParameters(const Qor_NsaTcaSpecification*) const {
    // The scope is tested first; when it fails, the value is not looked at and only the scope
    // error is set.
    return checkScope() && checkValueLimit(_value, getMaxValue());
}

xmlNode* Qor_NsaTcaActionSceneModifier::toXmlNode() const {
    const XmlNodeSpec& spec = getNodeSpec();
    xmlNode* node = toScopeXmlNode(spec);
    Qor_NsaTcaXml::addTextChild(node, spec.getXmlChildNodeName(2), _value.toXmlText());
    return node;
}

bool Qor_NsaTcaActionSceneModifier::fromXmlNode(const xmlNode* node) {
    Qor_NsaTcaVariable index;
    SceneModifierMode mode;
    std::vector<Qor_NsaTcaVariable> values;
    if (!readScopeXml(node, getNodeSpec(), 3, index, mode, values)) return false;
    // Tested before anything is stored, so a refused value leaves the old index and mode in place
    // as well.
    if (!acceptValue(values[0], getMaxValue())) return false;
    setIndexAffected(index, mode);
    setValue(values[0]);
    return true;
}

const Qor_NsaTcaActionSceneModifier::XmlNodeSpec& Qor_NsaTcaActionSceneModifier::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}
