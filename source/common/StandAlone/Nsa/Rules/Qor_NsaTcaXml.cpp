/*
 * Wraps libxml2 for the rule classes, so that they handle std::string and const char* instead of
 * xmlChar buffers. The strict readers report an error and return false, while the plain ones fall
 * back to an empty or zero result.
 */
#include "Qor_NsaTcaXml.h"

#include <libxml/tree.h>

#include "ObjectModel/Qor_XmlHelper.h"
#include "Runtime/Qor_Object.h"

xmlNode* Qor_NsaTcaXml::newElement(const char* name) {
    return xmlNewNode(nullptr, Qor_XmlHelper::XML2CAST(name));
}

xmlNode* Qor_NsaTcaXml::addTextChild(xmlNode* parent, const char* name, const std::string& text) {
    if (!parent) return nullptr;
    // xmlNewTextChild escapes characters such as & and <, which xmlNewChild would not do for its
    // content.
    return xmlNewTextChild(parent, nullptr, Qor_XmlHelper::XML2CAST(name),
                           text.empty() ? nullptr : Qor_XmlHelper::XML2CAST(text.c_str()));
}

void Qor_NsaTcaXml::setProp(xmlNode* node, const char* name, const char* value) {
    if (node && name && value) {
        xmlSetProp(node, Qor_XmlHelper::XML2CAST(name), Qor_XmlHelper::XML2CAST(value));
    }
}

// When the attribute is missing, value keeps what the caller put there.
bool Qor_NsaTcaXml::getProp(const xmlNode* node, const char* name, std::string& value) {
    Qor_XmlHelper::XmlText text = Qor_XmlHelper::GET_XML_PROP(node, name);
    if (!text) return false;
    value = Qor_XmlHelper::CAST_CHAR(text.get());
    return true;
}

std::string Qor_NsaTcaXml::getText(const xmlNode* node) {
    Qor_XmlHelper::XmlText text = Qor_XmlHelper::GET_XML_CONTENT(node);
    return text ? std::string(Qor_XmlHelper::CAST_CHAR(text.get())) : std::string();
}

bool Qor_NsaTcaXml::isElement(const xmlNode* node) {
    return node && node->type == XML_ELEMENT_NODE;
}

bool Qor_NsaTcaXml::isNamed(const xmlNode* node, const char* name) {
    return isElement(node) && node->name &&
           xmlStrcmp(node->name, Qor_XmlHelper::XML2CAST(name)) == 0;
}

// "12abc" gives 12, "-1" gives 0xFFFFFFFF and "4294967297" wraps to 1.
uint32_t Qor_NsaTcaXml::parseDecimal(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    // The sign is consumed even when it is a plus; only a minus sets the flag.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10u + static_cast<uint32_t>(text[i] - '0');
    }
    return negative ? 0u - value : value;
}

bool Qor_NsaTcaXml::readStrictNegate(const xmlNode* node, bool& negate) {
    std::string text;
    if (!getProp(node, "negate", text)) {
        negate = false;
        return true;
    }
    if (text == "true" || text == "false") {
        negate = text == "true";
        return true;
    }
    QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
    return false;
}

bool Qor_NsaTcaXml::checkType(const xmlNode* node, const char* expected) {
    std::string type;
    // A null expected type is refused like a mismatch.
    if (expected && getProp(node, "type", type) && type == expected) return true;
    QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
    return false;
}

bool Qor_NsaTcaXml::collectChildren(const xmlNode* node, const char* const* names, size_t count,
                                    std::vector<std::optional<std::string>>& texts,
                                    TextCheck check) {
    // Old contents are dropped first, so a null node or one without children gives count empty
    // entries and still succeeds.
    texts.assign(count, std::nullopt);
    for (const xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
        for (size_t i = 0; i < count; ++i) {
            if (!isNamed(child, names[i])) continue;
            std::string text = getText(child);
            // The check also sees a repeated child that a later one would override. On refusal,
            // texts keeps what was collected so far, so it is of use only after true.
            if (check && !check(i, text)) {
                QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
                return false;
            }
            texts[i] = std::move(text);
            break;
        }
    }
    return true;
}
