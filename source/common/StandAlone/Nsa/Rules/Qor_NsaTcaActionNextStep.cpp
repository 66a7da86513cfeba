#include "Qor_NsaTcaActionNextStep.h"

#include <optional>

#include "StandAlone/Nsa/Rules/Qor_NsaTcaShowAccess.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaTarget.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaXml.h"

const char* Qor_NsaTcaActionNextStep::XmlNodeSpec::getXmlChildNodeName(int index) const {
    return index == 0 ? "zoneIndex" : nullptr;
}

Qor_NsaTcaActionNextStep::Qor_NsaTcaActionNextStep(Qor_NsaTca* owner)
    : Qor_NsaTcaAction(NextStep, owner) {}

void Qor_NsaTcaActionNextStep::setScene(const Qor_NsaScene* scene) {
    _sceneIndex = Qor_NsaTcaTarget::sceneIndexOf(getOwnerShow(), scene, "Unknown scene");
}

const Qor_NsaScene* Qor_NsaTcaActionNextStep::getScene() const {
    const Qor_NsaScene* scene = Qor_NsaTcaTarget::sceneAt(
        getOwnerShow(), _sceneIndex, "This is not a constant, can't return scene");
    (void)_sceneIndex.toUint32();  // the variable's own report comes last
    return scene;
}

bool Qor_NsaTcaActionNextStep::checkParameters(const Qor_NsaTcaSpecification*) const {
    if (!_sceneIndex.isConstant()) return true;
    const Qor_NsaScene* scene = Qor_NsaTcaTarget::sceneAt(getOwnerShow(), _sceneIndex, nullptr);
    if (!scene) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow,
                      "Qor_NsaTcaActionNextStep : Invalid Action parameters, scene don't exist");
        return false;
    }
    if (Qor_NsaTcaShowAccess::current().isVirtualStartTimeEnabled(scene)) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow,
                      "Qor_NsaTcaActionNextStep : Next step cannot be use with VirtualStartTime "
                      "scene");
        return false;
    }
    return true;
}

xmlNode* Qor_NsaTcaActionNextStep::toXmlNode() const {
    xmlNode* node = Qor_NsaTcaAction::toXmlNode();
    Qor_NsaTcaXml::addTextChild(node, getNodeSpec().getXmlChildNodeName(0),
                                _sceneIndex.toXmlText());
    return node;
}

bool Qor_NsaTcaActionNextStep::fromXmlNode(const xmlNode* node) {
    if (!checkXmlType(node)) return false;
    const char* const names[] = {getNodeSpec().getXmlChildNodeName(0)};
    std::vector<std::optional<std::string>> texts;
    Qor_NsaTcaXml::collectChildren(node, names, 1, texts);
    if (!texts[0]) return false;
    setSceneIndex(Qor_NsaTcaVariable::fromXmlText(*texts[0]));
    return true;
}

const Qor_NsaTcaActionNextStep::XmlNodeSpec& Qor_NsaTcaActionNextStep::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}
