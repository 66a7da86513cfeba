#include "Qor_NsaTcaActionExtraColor.h"

#include "StandAlone/Nsa/Rules/Qor_NsaTcaXml.h"

namespace {

const char* const ChildNames[] = {"index", "mode", "value", "extraColorIndex"};

// This class's unknown-mode message has always had two blanks after the comma.
const Qor_NsaTcaActionScope::Texts ExtraColorTexts = {"Qor_NsaTcaActionExtraColor",
                                                      "  unknown Scene Modifier Mode",
                                                      "This is not a constant, can't return scene"};

}  // namespace

Qor_NsaTcaActionExtraColor::XmlNodeSpec::XmlNodeSpec()
    : Qor_NsaTcaActionScope::XmlNodeSpec(ChildNames, 4) {}

Qor_NsaTcaActionExtraColor::Qor_NsaTcaActionExtraColor(ActionType type, Qor_NsaTca* owner)
    : Qor_NsaTcaActionScope(type, owner, ExtraColorTexts) {}

void Qor_NsaTcaActionExtraColor::setValue(const Qor_NsaTcaVariable& value) {
    if (acceptValue(value, getMaxValue())) _value = value;
}

std::vector<Qor_Uint24_t> Qor_NsaTcaActionExtraColor::getParameters() const {
    std::vector<Qor_Uint24_t> parameters = getScopeParameters();
    parameters.push_back(_value.toRaw());
    parameters.push_back(_extraColorIndex.toRaw());
    return parameters;
}

bool Qor_NsaTcaActionExtraColor::checkParameters(
    const Qor_NsaTcaSpecification* specification) const {
    if (!checkScope()) return false;
    if (_extraColorIndex.isConstant() &&
        _extraColorIndex.getValue() >=
            static_cast<unsigned>(specification->getMaxExtraColorCount())) {
        QOR_SET_ERROR(Qor_Error_UsageError,
                      "extraColorIndex > max extraColorIndex, please use "
                      "Qor_NsaSpecification::getMaxExtraColorCount");
        return false;
    }
    return checkValueLimit(_value, getMaxValue());
}

xmlNode* Qor_NsaTcaActionExtraColor::toXmlNode() const {
    const XmlNodeSpec& spec = getNodeSpec();
    xmlNode* node = toScopeXmlNode(spec);
    Qor_NsaTcaXml::addTextChild(node, spec.getXmlChildNodeName(2), _value.toXmlText());
    Qor_NsaTcaXml::addTextChild(node, spec.getXmlChildNodeName(3), _extraColorIndex.toXmlText());
    return node;
}

bool Qor_NsaTcaActionExtraColor::fromXmlNode(const xmlNode* node) {
    Qor_NsaTcaVariable index;
    SceneModifierMode mode;
    std::vector<Qor_NsaTcaVariable> values;
    if (!readScopeXml(node, getNodeSpec(), 4, index, mode, values)) return false;
    if (!acceptValue(values[0], getMaxValue())) return false;
    setIndexAffected(index, mode);
    setValue(values[0]);
    setExtraColorIndex(values[1]);
    return true;
}

const Qor_NsaTcaActionExtraColor::XmlNodeSpec& Qor_NsaTcaActionExtraColor::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}
