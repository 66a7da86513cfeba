#include "ObjectModel/Qor_CodedXml.h"

#include <libxml/tree.h>

#include <cctype>
#include <cstring>

#include "ObjectModel/Qor_XmlHelper.h"
#include "Runtime/Qor_Object.h"

xmlNode* Qor_CodedXml::newCodedNode(const char* name, unsigned short code) {
    xmlNode* node = xmlNewNode(nullptr, Qor_XmlHelper::XML2CAST(name));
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
    const std::string text = content ? Qor_XmlHelper::CAST_CHAR(content.get()) : "";
    // A misread code would start a scene on another day or hour: refuse it.
    if (!parseCode(text, code)) {
        const std::string shown = text.size() > 32 ? text.substr(0, 32) + "..." : text;
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "\"" + shown + "\" is not a code from 0 to 65535");
        return false;
    }
    return true;
}

bool Qor_CodedXml::parseCode(const std::string& text, unsigned short& code) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    if (begin == end) return false;
    unsigned int value = 0;
    for (size_t i = begin; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        value = value * 10u + static_cast<unsigned int>(text[i] - '0');
        if (value > 0xFFFFu) return false;
    }
    code = static_cast<unsigned short>(value);
    return true;
}
