#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct _xmlNode;
typedef struct _xmlNode xmlNode;

// XML reading and writing shared by the rule and its entries.
class Qor_NsaTcaXml {
public:
    // A new unattached element; null when libxml2 cannot allocate.
    static xmlNode* newElement(const char* name);
    // Appends a child element holding the text (no text when empty); null on failure.
    static xmlNode* addTextChild(xmlNode* parent, const char* name, const std::string& text);
    static void setProp(xmlNode* node, const char* name, const char* value);

    // The attribute's value; false when it is missing.
    static bool getProp(const xmlNode* node, const char* name, std::string& value);
    // The element's text content, empty for an element without text.
    static std::string getText(const xmlNode* node);
    static bool isElement(const xmlNode* node);
    static bool isNamed(const xmlNode* node, const char* name);

    // Decimal text read as atoi reads it: leading blanks, an optional sign, the
    // digits up to the first other character, none giving 0. Kept modulo 2^32,
    // so an over-long number cannot overflow.
    static uint32_t parseDecimal(const std::string& text);
    // The attribute "negate" where only "true" and "false" are allowed: missing
    // reads as false; any other text is error 28 and false, flag untouched.
    static bool readStrictNegate(const xmlNode* node, bool& negate);
    // The texts of the named children, in document order with a repeated child
    // overriding the earlier one; texts[i] stays empty when names[i] is missing.
    // A child whose text the check refuses is error 28 and false at once.
    using TextCheck = bool (*)(size_t index, const std::string& text);
    static bool collectChildren(const xmlNode* node, const char* const* names, size_t count,
                                std::vector<std::optional<std::string>>& texts,
                                TextCheck check = nullptr);
    // The "type" attribute must equal the expected value; error 28 otherwise.
    static bool checkType(const xmlNode* node, const char* expected);
};
