#pragma once

#include <cstdint>
#include <string>

struct _xmlNode;
typedef struct _xmlNode xmlNode;

// Element building and reading shared by the show-model classes.
class Qor_ShowXml {
public:
    // A new element without namespace; null when libxml2 cannot allocate.
    static xmlNode* newNode(const char* name);
    // Appends a child element with the text (escaped) and returns it.
    static xmlNode* addChild(xmlNode* parent, const char* name, const std::string& text);
    static xmlNode* addBoolChild(xmlNode* parent, const char* name, bool value);
    static xmlNode* addEmptyChild(xmlNode* parent, const char* name);
    template <typename T>
    static xmlNode* addNumberChild(xmlNode* parent, const char* name, T value) {
        return addChild(parent, name, std::to_string(value));
    }
    // Takes ownership of the child; a null child is ignored.
    static void appendChild(xmlNode* parent, xmlNode* child);
    static void setProp(xmlNode* node, const char* name, const std::string& value);

    // An element (not text, comment ...).
    static bool isElement(const xmlNode* node);
    static bool nameIs(const xmlNode* node, const char* name);
    static std::string name(const xmlNode* node);
    static const xmlNode* firstChild(const xmlNode* node);
    static const xmlNode* next(const xmlNode* node);
    // The element children of a node, text and comments left out.
    static uint64_t elementCount(const xmlNode* node);
    static std::string content(const xmlNode* node);
    // False when the attribute is missing.
    static bool prop(const xmlNode* node, const char* name, std::string& value);

    // Decimal reading as the C library's atoi: leading blanks, a sign, digits up to the first
    // other character, none giving 0. Clamped to 64 bits so long texts cannot overflow.
    static int64_t toInt(const std::string& text);
    static bool isTrue(const std::string& text) { return text == "true"; }
    static const char* boolText(bool value) { return value ? "true" : "false"; }
};
