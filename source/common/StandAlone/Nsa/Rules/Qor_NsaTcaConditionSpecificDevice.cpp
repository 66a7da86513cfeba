#include "Qor_NsaTcaConditionSpecificDevice.h"

#include <libxml/tree.h>

#include "Runtime/Qor_String.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaSpecification.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaXml.h"

bool Qor_NsaTcaConditionSpecificDeviceBeat::fromXmlNode(const xmlNode* node) {
    if (!checkXmlType(node)) return false;
    bool negate = false;
    if (!Qor_NsaTcaXml::readStrictNegate(node, negate)) return false;
    setNegate(negate);
    return true;
}

const char* Qor_NsaTcaConditionSpecificDeviceButton::XmlNodeSpec::getXmlChildNodeName(
    int index) const {
    return index == 0 ? "buttonIndex" : nullptr;
}

Qor_NsaTcaConditionSpecificDeviceButton::Qor_NsaTcaConditionSpecificDeviceButton(ConditionType type,
                                                                                 Qor_NsaTca* owner)
    : Qor_NsaTcaCondition(type, owner) {}

void Qor_NsaTcaConditionSpecificDeviceButton::addButton(uint16_t button) {
    if (button >= ButtonIndexLimit) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "Button index must be below 24");
        return;
    }
    _button = button;
}

std::vector<Qor_Uint24_t> Qor_NsaTcaConditionSpecificDeviceButton::getParameters() const {
    const uint32_t bit = _button < ButtonIndexLimit ? 1u << _button : 0u;
    return {Qor_Uint24_t(bit), Qor_Uint24_t(bit)};
}

bool Qor_NsaTcaConditionSpecificDeviceButton::checkParameters(
    const Qor_NsaTcaSpecification* specification) const {
    return _button <= uint16_t(specification->getNsaButtonCount());
}

xmlNode* Qor_NsaTcaConditionSpecificDeviceButton::toXmlNode() const {
    xmlNode* node = Qor_NsaTcaCondition::toXmlNode();
    const unsigned char bytes[2] = {static_cast<unsigned char>(_button),
                                    static_cast<unsigned char>(_button >> 8)};
    Qor_NsaTcaXml::addTextChild(node, getNodeSpec().getXmlChildNodeName(0),
                                Qor_String_HexOf(bytes, 2));
    return node;
}

bool Qor_NsaTcaConditionSpecificDeviceButton::fromXmlNode(const xmlNode* node) {
    if (!checkXmlType(node)) return false;
    bool negate = false;
    if (!Qor_NsaTcaXml::readStrictNegate(node, negate)) return false;
    bool seen = false;
    uint16_t button = 0;
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (!Qor_NsaTcaXml::isNamed(child, getNodeSpec().getXmlChildNodeName(0))) continue;
        const std::vector<unsigned char> bytes = Qor_String_HexTo(Qor_NsaTcaXml::getText(child));
        if (bytes.size() > 2) {
            QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
            return false;
        }
        if (bytes.size() > 0) button = static_cast<uint16_t>(button | bytes[0]);
        if (bytes.size() > 1) button = static_cast<uint16_t>(button | bytes[1] << 8);
        seen = true;
    }
    if (seen && button >= ButtonIndexLimit) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "Button index must be below 24");
        return false;
    }
    if (seen) _button = button;
    setNegate(negate);
    return seen;
}

const Qor_NsaTcaConditionSpecificDeviceButton::XmlNodeSpec&
Qor_NsaTcaConditionSpecificDeviceButton::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}
