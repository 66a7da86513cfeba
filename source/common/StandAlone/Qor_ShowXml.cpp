#include "Qor_ShowXml.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cctype>

#include "ObjectModel/Qor_XmlHelper.h"

namespace {
const xmlChar* X(const char* text) { return Qor_XmlHelper::XML2CAST(text); }

// XML cannot hold the control characters other than tab, line feed and carriage return, not
// even as references: a name read from a device with one would make the written document
// unreadable, show maps included. Each becomes U+FFFD.
std::string xmlText(const std::string& text) {
    const auto held = [](unsigned char c) {
        return c >= 0x20 || c == '\t' || c == '\n' || c == '\r';
    };
    if (std::all_of(text.begin(), text.end(), held)) return text;
    std::string out;
    out.reserve(text.size() + 8);
    for (unsigned char c : text) {
        if (held(c))
            out += char(c);
        else
            out += "\xEF\xBF\xBD";
    }
    return out;
}
}  // namespace

xmlNode* Qor_ShowXml::newNode(const char* name) { return xmlNewNode(nullptr, X(name)); }

xmlNode* Qor_ShowXml::addChild(xmlNode* parent, const char* name, const std::string& text) {
    if (!parent) return nullptr;
    xmlNode* child = xmlNewNode(nullptr, X(name));
    if (!child) return nullptr;
    if (!text.empty()) xmlNodeAddContent(child, X(xmlText(text).c_str()));
    return xmlAddChild(parent, child);
}

xmlNode* Qor_ShowXml::addBoolChild(xmlNode* parent, const char* name, bool value) {
    return addChild(parent, name, boolText(value));
}

xmlNode* Qor_ShowXml::addEmptyChild(xmlNode* parent, const char* name) {
    return addChild(parent, name, std::string());
}

void Qor_ShowXml::appendChild(xmlNode* parent, xmlNode* child) {
    if (!child) return;
    if (!parent || !xmlAddChild(parent, child)) xmlFreeNode(child);
}

void Qor_ShowXml::setProp(xmlNode* node, const char* name, const std::string& value) {
    if (node) xmlSetProp(node, X(name), X(xmlText(value).c_str()));
}

bool Qor_ShowXml::isElement(const xmlNode* node) { return node && node->type == XML_ELEMENT_NODE; }

bool Qor_ShowXml::nameIs(const xmlNode* node, const char* name) {
    return isElement(node) && name && xmlStrcmp(node->name, X(name)) == 0;
}

std::string Qor_ShowXml::name(const xmlNode* node) {
    return node && node->name ? Qor_XmlHelper::CAST_CHAR(node->name) : std::string();
}

const xmlNode* Qor_ShowXml::firstChild(const xmlNode* node) {
    return node ? node->children : nullptr;
}

const xmlNode* Qor_ShowXml::next(const xmlNode* node) { return node ? node->next : nullptr; }

uint64_t Qor_ShowXml::elementCount(const xmlNode* node) {
    uint64_t count = 0;
    for (const xmlNode* child = firstChild(node); child; child = next(child))
        if (isElement(child)) ++count;
    return count;
}

std::string Qor_ShowXml::content(const xmlNode* node) {
    auto text = Qor_XmlHelper::GET_XML_CONTENT(node);
    return text ? Qor_XmlHelper::CAST_CHAR(text.get()) : std::string();
}

bool Qor_ShowXml::prop(const xmlNode* node, const char* name, std::string& value) {
    auto text = Qor_XmlHelper::GET_XML_PROP(node, name);
    if (!text) return false;
    value = Qor_XmlHelper::CAST_CHAR(text.get());
    return true;
}

int64_t Qor_ShowXml::toInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr int64_t limit = INT64_MAX / 10 - 10;
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        if (value < limit) value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}
