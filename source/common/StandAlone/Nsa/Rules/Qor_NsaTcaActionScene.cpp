/*
 * Turns an action on one scene into device parameters and XML, and reads it back from XML. The
 * scene is held as an index variable, which is either a constant position in the owner show or a
 * device variable resolved later; only a constant is looked up here. The start action builds on
 * the base methods: it lets them handle index and priority first, then adds its restart flag as a
 * third item. The child numbers of the XML descriptors tie writer and reader together.
 */
#include "Qor_NsaTcaActionScene.h"

#include <optional>

#include "StandAlone/Nsa/Rules/Qor_NsaTcaSpecification.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaTarget.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaXml.h"

namespace {
const char* const AlwaysRestartName = "alwaysRestart";
}

// Writer and reader both take their names from here, so renaming a child changes the two together.
// An unknown number gives null.
const char* Qor_NsaTcaActionScene::XmlNodeSpec::getXmlChildNodeName(int index) const {
    switch (index) {
        case 0:
            return "sceneIndex";
        case 1:
            return "priority";
        default:
            return nullptr;
    }
}

Qor_NsaTcaActionScene::Qor_NsaTcaActionScene(ActionType type, Qor_NsaTca* owner)
    : Qor_NsaTcaAction(type, owner) {}

void Qor_NsaTcaActionScene::setScene(const Qor_NsaScene* scene) {
    _sceneIndex = Qor_NsaTcaTarget::sceneIndexOf(getOwnerShow(), scene, "Unknown scene");
}

const Qor_NsaScene* Qor_NsaTcaActionScene::getScene() const {
    const Qor_NsaScene* scene = Qor_NsaTcaTarget::sceneAt(
        getOwnerShow(), _sceneIndex, "This is not a constant, can't return scene");
    (void)_sceneIndex.toUint32();  // the variable's own report comes last
    return scene;
}

bool Qor_NsaTcaActionScene::checkParameters(const Qor_NsaTcaSpecification* specification) const {
    // A variable index skips the lookup, since its value is not known here.
    if (_sceneIndex.isConstant() && !Qor_NsaTcaTarget::hasScene(getOwnerShow(), _sceneIndex)) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow,
                      "Qor_NsaTcaActionScene : Invalid Action parameters, scene don't exist");
        return false;
    }
    // The test on 100 comes first, so the specification is read only for a changed priority: 100
    // passes with every specification, while 101 needs one that allows scene priorities.
    if (_priority != 100 && !specification->isActionScenePriorityAvailable()) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow,
                      "Qor_NsaTcaActionScene : Priority couldn't be modified");
        return false;
    }
    return true;
}

std::vector<Qor_Uint24_t> Qor_NsaTcaActionScene::getParameters() const {
    return {_sceneIndex.toRaw(), Qor_Uint24_t(_priority)};
}

xmlNode* Qor_NsaTcaActionScene::toXmlNode() const {
    xmlNode* node = Qor_NsaTcaAction::toXmlNode();
    const XmlNodeSpec& spec = getNodeSpec();
    Qor_NsaTcaXml::addTextChild(node, spec.getXmlChildNodeName(0), _sceneIndex.toXmlText());
    Qor_NsaTcaXml::addTextChild(node, spec.getXmlChildNodeName(1), std::to_string(_priority));
    return node;
}

bool Qor_NsaTcaActionScene::fromXmlNode(const xmlNode* node) {
    if (!checkXmlType(node)) return false;
    const XmlNodeSpec& spec = getNodeSpec();
    const char* const names[] = {spec.getXmlChildNodeName(0), spec.getXmlChildNodeName(1)};
    std::vector<std::optional<std::string>> texts;
    Qor_NsaTcaXml::collectChildren(node, names, 2, texts);
    // Both children must be present before either setter runs, so a missing one leaves the action
    // as it was.
    if (!texts[0] || !texts[1]) return false;
    setSceneIndex(Qor_NsaTcaVariable::fromXmlText(*texts[0]));
    setPriority(static_cast<unsigned char>(Qor_NsaTcaXml::parseDecimal(*texts[1])));
    return true;
}

const Qor_NsaTcaActionScene::XmlNodeSpec& Qor_NsaTcaActionScene::getNodeSpec() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const XmlNodeSpec description;
    return description;
}

const char* Qor_NsaTcaActionStartScene::XmlNodeSpec::getXmlChildNodeName(int index) const {
    // Numbers other than 2 go to the base, which answers 0 and 1 and gives null for the rest.
    return index == 2 ? AlwaysRestartName
                      : Qor_NsaTcaActionScene::XmlNodeSpec::getXmlChildNodeName(index);
}

Qor_NsaTcaActionStartScene::Qor_NsaTcaActionStartScene(Qor_NsaTca* owner)
    : Qor_NsaTcaActionScene(StartScene, owner) {}

std::vector<Qor_Uint24_t> Qor_NsaTcaActionStartScene::getParameters() const {
    // The flag must follow the base's two items: with priority 100 and the restart flag set, the
    // list is the raw index, 100, 1.
    std::vector<Qor_Uint24_t> parameters = Qor_NsaTcaActionScene::getParameters();
    parameters.push_back(Qor_Uint24_t(_alwaysRestart ? 1 : 0));
    return parameters;
}

xmlNode* Qor_NsaTcaActionStartScene::toXmlNode() const {
    xmlNode* node = Qor_NsaTcaActionScene::toXmlNode();
    Qor_NsaTcaXml::addTextChild(node, getNodeSpec().getXmlChildNodeName(2),
                                _alwaysRestart ? "1" : "0");
    return node;
}

bool Qor_NsaTcaActionStartScene::fromXmlNode(const xmlNode* node) {
    // The result is kept rather than returned at once, so the restart flag is still applied when
    // the index or the priority is missing. The method then returns false although the flag has
    // changed.
    const bool scenePart = Qor_NsaTcaActionScene::fromXmlNode(node);
    if (!checkXmlType(node)) return false;
    const char* const names[] = {getNodeSpec().getXmlChildNodeName(2)};
    std::vector<std::optional<std::string>> texts;
    Qor_NsaTcaXml::collectChildren(node, names, 1, texts);
    // Any number other than zero sets the flag; a missing child leaves it alone.
    if (texts[0]) setAlwaysRestart(Qor_NsaTcaXml::parseDecimal(*texts[0]) != 0);
    return scenePart && texts[0].has_value();
}

const Qor_NsaTcaActionStartScene::XmlNodeSpec& Qor_NsaTcaActionStartScene::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}
