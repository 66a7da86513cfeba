#include "Qor_ShowXml.h"

#include <libxml/tree.h>

#include <cctype>

#include "ObjectModel/Qor_XmlHelper.h"
#include "Runtime/Qor_Utf8Text.h"

namespace {
const xmlChar* X(const char* text) { return Qor_XmlHelper::XML2CAST(text); }

// XML cannot hold the control characters other than tab, line feed and carriage return, nor
// U+FFFE and U+FFFF, not even as references, nor bytes that are no UTF-8: a name read from a
// device with one would make the written document unreadable, show maps included (libxml2
// even stops writing there). Each becomes U+FFFD.
std::string xmlText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = Qor_Utf8Text::sequenceLength(text, i);
        const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
        const unsigned char c = byte(0);
        const bool nonCharacter =
            n == 3 && c == 0xEF && byte(1) == 0xBF && (byte(2) & 0xFE) == 0xBE;
        const bool held =
            n == 1 ? c >= 0x20 || c == '\t' || c == '\n' || c == '\r' : n != 0 && !nonCharacter;
        if (held)
            out.append(text, i, n);
        else
            out += "\xEF\xBF\xBD";
        i += n ? n : 1;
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
