#pragma once

#include <memory>

struct _xmlNode;
typedef struct _xmlNode xmlNode;

// Small helpers over libxml2 shared by the show-model classes.
class Qor_XmlHelper {
public:
    // Frees a text that libxml2 allocated, with libxml2's own free function.
    struct XmlFree {
        void operator()(unsigned char* text) const;
    };
    // An owning libxml2 text; empty when the value was missing.
    using XmlText = std::unique_ptr<unsigned char, XmlFree>;

    // Views of one text as libxml2's character type and back; no copy.
    static const unsigned char* XML2CAST(const char* text) {
        return reinterpret_cast<const unsigned char*>(text);
    }
    static const char* CAST_CHAR(const unsigned char* text) {
        return reinterpret_cast<const char*>(text);
    }

    // The attribute's value; empty when the node or the attribute is missing.
    static XmlText GET_XML_PROP(const xmlNode* node, const char* name);
    // The node's text content; an empty text for an element without text,
    // empty (null) only when there is no node.
    static XmlText GET_XML_CONTENT(const xmlNode* node);
};
