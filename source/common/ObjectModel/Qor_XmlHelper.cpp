#include "Qor_XmlHelper.h"

#include <libxml/tree.h>
#include <libxml/xmlmemory.h>

#include <string>

void Qor_XmlHelper::XmlFree::operator()(unsigned char* text) const {
    if (text) xmlFree(text);
}

Qor_XmlHelper::XmlText Qor_XmlHelper::GET_XML_PROP(const xmlNode* node, const char* name) {
    if (!node || !name) return XmlText();
    return XmlText(xmlGetProp(node, XML2CAST(name)));
}

Qor_XmlHelper::XmlText Qor_XmlHelper::GET_XML_CONTENT(const xmlNode* node) {
    if (!node) return XmlText();
    if (node->type != XML_ELEMENT_NODE) {
        xmlChar* content = xmlNodeGetContent(node);
        return XmlText(content ? content : xmlStrdup(XML2CAST("")));
    }
    // The text and CDATA below the element in document order, gathered here: libxml2 grows
    // its buffer to the exact size at every piece, quadratic for an element of many pieces.
    // Entity references are not expanded, so a document cannot multiply itself through them.
    std::string text;
    const xmlNode* current = node->children;
    while (current && current != node) {
        if (current->type == XML_TEXT_NODE || current->type == XML_CDATA_SECTION_NODE) {
            if (current->content) text += CAST_CHAR(current->content);
        } else if (current->type == XML_ELEMENT_NODE && current->children) {
            current = current->children;
            continue;
        }
        while (current != node && !current->next) current = current->parent;
        if (current != node) current = current->next;
    }
    // An element without text answers an empty text, never null.
    return XmlText(xmlStrndup(XML2CAST(text.c_str()), int(text.size())));
}
