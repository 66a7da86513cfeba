#include "Qor_NsaTcaConditionPort.h"

#include <libxml/tree.h>

#include "Runtime/Qor_String.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaSpecification.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaXml.h"

const char* Qor_NsaTcaConditionPort::XmlNodeSpec::getXmlChildNodeName(int index) const {
    switch (index) {
        case 0:
            return "port";
        case 1:
            return "mask";
        default:
            return nullptr;
    }
}

Qor_NsaTcaConditionPort::Qor_NsaTcaConditionPort(ConditionType type, Qor_NsaTca* owner)
    : Qor_NsaTcaCondition(type, owner) {}

std::vector<Qor_Uint24_t> Qor_NsaTcaConditionPort::getParameters() const {
    return {Qor_Uint24_t(_port), Qor_Uint24_t(_mask)};
}

bool Qor_NsaTcaConditionPort::checkParameters(const Qor_NsaTcaSpecification* specification) const {
    if (_mask == 0 || specification->isConditionPortMaskAvailable()) return true;
    QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "Qor_NsaTcaConditionPort : Mask couldn't be modified");
    return false;
}

xmlNode* Qor_NsaTcaConditionPort::toXmlNode() const {
    xmlNode* node = Qor_NsaTcaCondition::toXmlNode();
    const XmlNodeSpec& spec = getNodeSpec();
    // Both words go out low byte first, as the device stores them.
    const unsigned char port[2] = {static_cast<unsigned char>(_port),
                                   static_cast<unsigned char>(_port >> 8)};
    const unsigned char mask[2] = {static_cast<unsigned char>(_mask),
                                   static_cast<unsigned char>(_mask >> 8)};
    Qor_NsaTcaXml::addTextChild(node, spec.getXmlChildNodeName(0), Qor_String_HexOf(port, 2));
    Qor_NsaTcaXml::addTextChild(node, spec.getXmlChildNodeName(1), Qor_String_HexOf(mask, 2));
    return node;
}

bool Qor_NsaTcaConditionPort::fromXmlNode(const xmlNode* node) {
    if (!checkXmlType(node)) return false;
    bool negate = false;
    if (!Qor_NsaTcaXml::readStrictNegate(node, negate)) return false;
    const XmlNodeSpec& spec = getNodeSpec();
    bool portSeen = false;
    bool maskSeen = false;
    uint16_t port = 0;
    uint16_t mask = 0;
    for (const xmlNode* child = node->children; child; child = child->next) {
        const bool isPort = Qor_NsaTcaXml::isNamed(child, spec.getXmlChildNodeName(0));
        if (!isPort && !Qor_NsaTcaXml::isNamed(child, spec.getXmlChildNodeName(1))) continue;
        const std::vector<unsigned char> bytes = Qor_String_HexTo(Qor_NsaTcaXml::getText(child));
        if (bytes.size() > 2) {
            QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
            return false;
        }
        uint16_t value = 0;
        if (bytes.size() > 0) value = bytes[0];
        if (bytes.size() > 1) value = static_cast<uint16_t>(value | bytes[1] << 8);
        (isPort ? port : mask) = value;
        (isPort ? portSeen : maskSeen) = true;
    }
    if (portSeen && maskSeen) {
        _port = port;
        _mask = mask;
    }
    setNegate(negate);
    return portSeen && maskSeen;
}

const Qor_NsaTcaConditionPort::XmlNodeSpec& Qor_NsaTcaConditionPort::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}
