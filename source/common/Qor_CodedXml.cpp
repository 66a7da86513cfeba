/*
 * Writes a 16-bit code as the decimal text of an XML node marked type="coded", and reads it back
 * from nodes with that mark.
 */
#include "Qor_CodedXml.h"

#include <libxml/tree.h>

#include <cctype>
#include <cstring>

#include "Qor_Object.h"
#include "StandAlone/Qor_XmlHelper.h"

xmlNode* Qor_CodedXml::newCodedNode(const char* name, unsigned short code) {
    xmlNode* node = xmlNewNode(nullptr, Qor_XmlHelper::XML2CAST(name));
    // The new node is linked to no document or parent, so the caller owns it until it attaches it.
    if (!node) return nullptr;
    const std::string text = std::to_string(code);
    xmlNodeAddContent(node, Qor_XmlHelper::XML2CAST(text.c_str()));
    xmlNewProp(node, Qor_XmlHelper::XML2CAST("type"), Qor_XmlHelper::XML2CAST("coded"));
    return node;
}

bool Qor_CodedXml::readCode(const xmlNode* node, unsigned short& code) {
    const Qor_XmlHelper::XmlText type = Qor_XmlHelper::GET_XML_PROP(node, "type");
    if (!type || std::strcmp(Qor_XmlHelper::CAST_CHAR(type.get()), "coded") != 0) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
        return false;
    }
    const Qor_XmlHelper::XmlText content = Qor_XmlHelper::GET_XML_CONTENT(node);
    // A marked node without content reads as code 0 and still succeeds.
    code = parseDecimal(content ? Qor_XmlHelper::CAST_CHAR(content.get()) : "");
    return true;
}

unsigned short Qor_CodedXml::parseDecimal(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Masked at each digit, so long input wraps instead of overflowing: "70000" gives 4464.
    unsigned int value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = (value * 10u + static_cast<unsigned int>(text[i] - '0')) & 0xFFFFu;
    // "-1" gives 65535; the mask brings "-0" back to 0.
    if (negative) value = (0x10000u - value) & 0xFFFFu;
    return static_cast<unsigned short>(value);
}
