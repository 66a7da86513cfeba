#include "Qor_NsaTcaActionColorSetValue.h"

#include "StandAlone/Nsa/Rules/Qor_NsaTcaXml.h"

namespace {

const char* const ChildNames[] = {"index", "mode", "red", "green", "blue"};

const Qor_NsaTcaActionScope::Texts ColorTexts = {"Qor_NsaTcaActionColorSetValue",
                                                 " unknown Scene Modifier Mode",
                                                 "This is not a constant, can't return scene"};

}  // namespace

Qor_NsaTcaActionColorSetValue::XmlNodeSpec::XmlNodeSpec()
    : Qor_NsaTcaActionScope::XmlNodeSpec(ChildNames, 5) {}

Qor_NsaTcaActionColorSetValue::Qor_NsaTcaActionColorSetValue(Qor_NsaTca* owner)
    : Qor_NsaTcaActionScope(ColorSetValue, owner, ColorTexts) {}

void Qor_NsaTcaActionColorSetValue::setRed(const Qor_NsaTcaVariable& red) {
    if (acceptValue(red, getMaxValue())) _red = red;
}

void Qor_NsaTcaActionColorSetValue::setGreen(const Qor_NsaTcaVariable& green) {
    if (acceptValue(green, getMaxValue())) _green = green;
}

void Qor_NsaTcaActionColorSetValue::setBlue(const Qor_NsaTcaVariable& blue) {
    if (acceptValue(blue, getMaxValue())) _blue = blue;
}

std::vector<Qor_Uint24_t> Qor_NsaTcaActionColorSetValue::getParameters() const {
    std::vector<Qor_Uint24_t> parameters = getScopeParameters();
    parameters.push_back(_red.toRaw());
    parameters.push_back(_green.toRaw());
    parameters.push_back(_blue.toRaw());
    return parameters;
}

bool Qor_NsaTcaActionColorSetValue::checkParameters(const Qor_NsaTcaSpecification*) const {
    return checkScope() && checkValueLimit(_red, getMaxValue()) &&
           checkValueLimit(_green, getMaxValue()) && checkValueLimit(_blue, getMaxValue());
}

xmlNode* Qor_NsaTcaActionColorSetValue::toXmlNode() const {
    const XmlNodeSpec& spec = getNodeSpec();
    xmlNode* node = toScopeXmlNode(spec);
    Qor_NsaTcaXml::addTextChild(node, spec.getXmlChildNodeName(2), _red.toXmlText());
    Qor_NsaTcaXml::addTextChild(node, spec.getXmlChildNodeName(3), _green.toXmlText());
    Qor_NsaTcaXml::addTextChild(node, spec.getXmlChildNodeName(4), _blue.toXmlText());
    return node;
}

bool Qor_NsaTcaActionColorSetValue::fromXmlNode(const xmlNode* node) {
    Qor_NsaTcaVariable index;
    SceneModifierMode mode;
    std::vector<Qor_NsaTcaVariable> values;
    if (!readScopeXml(node, getNodeSpec(), 5, index, mode, values)) return false;
    for (const Qor_NsaTcaVariable& component : values) {
        if (!acceptValue(component, getMaxValue())) return false;
    }
    setIndexAffected(index, mode);
    setRed(values[0]);
    setGreen(values[1]);
    setBlue(values[2]);
    return true;
}

const Qor_NsaTcaActionColorSetValue::XmlNodeSpec& Qor_NsaTcaActionColorSetValue::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}
