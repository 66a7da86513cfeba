#include "Qor_NsaTcaActionResetSceneModifier.h"

namespace {

const char* const ChildNames[] = {"index", "mode"};

// "Scene" with a capital here, as this class has always written it.
const Qor_NsaTcaActionScope::Texts ResetTexts = {"Qor_NsaTcaActionResetSceneModifier",
                                                 " unknown Scene Modifier Mode",
                                                 "This is not a constant, can't return Scene"};

}  // namespace

Qor_NsaTcaActionResetSceneModifier::XmlNodeSpec::XmlNodeSpec()
    : Qor_NsaTcaActionScope::XmlNodeSpec(ChildNames, 2) {}

Qor_NsaTcaActionResetSceneModifier::Qor_NsaTcaActionResetSceneModifier(Qor_NsaTca* owner)
    : Qor_NsaTcaActionScope(ResetSceneModifier, owner, ResetTexts) {}

bool Qor_NsaTcaActionResetSceneModifier::fromXmlNode(const xmlNode* node) {
    Qor_NsaTcaVariable index;
    SceneModifierMode mode;
    std::vector<Qor_NsaTcaVariable> values;
    if (!readScopeXml(node, getNodeSpec(), 2, index, mode, values)) return false;
    setIndexAffected(index, mode);
    return true;
}

const Qor_NsaTcaActionResetSceneModifier::XmlNodeSpec&
Qor_NsaTcaActionResetSceneModifier::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}
