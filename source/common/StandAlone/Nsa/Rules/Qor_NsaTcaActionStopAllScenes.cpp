/*
 * Writes the priority of an action on all scenes to XML and reads it back. There is no index, so
 * the priority is the only child and has to be present.
 */
#include "Qor_NsaTcaActionStopAllScenes.h"

#include <optional>

#include "StandAlone/Nsa/Rules/Qor_NsaTcaXml.h"

const char* Qor_NsaTcaActionStopAllScenes::XmlNodeSpec::getXmlChildNodeName(int index) const {
    return index == 0 ? "priority" : nullptr;
}

xmlNode* Qor_NsaTcaActionStopAllScenes::toXmlNode() const {
    xmlNode* node = Qor_NsaTcaAction::toXmlNode();
    Qor_NsaTcaXml::addTextChild(node, getNodeSpec().getXmlChildNodeName(0),
                                std::to_string(_priority));
    return node;
}

bool Qor_NsaTcaActionStopAllScenes::fromXmlNode(const xmlNode* node) {
    if (!checkXmlType(node)) return false;
    const char* const names[] = {getNodeSpec().getXmlChildNodeName(0)};
    std::vector<std::optional<std::string>> texts;
    Qor_NsaTcaXml::collectChildren(node, names, 1, texts);
    // Without the child the stored priority is kept and false is returned.
    if (!texts[0]) return false;
    setPriority(static_cast<unsigned char>(Qor_NsaTcaXml::parseDecimal(*texts[0])));
    return true;
}

const Qor_NsaTcaActionStopAllScenes::XmlNodeSpec& Qor_NsaTcaActionStopAllScenes::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}
