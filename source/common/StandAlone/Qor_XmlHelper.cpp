#include "Qor_XmlHelper.h"

#include <libxml/tree.h>
#include <libxml/xmlmemory.h>

void Qor_XmlHelper::XmlFree::operator()(unsigned char* text) const {
    if (text) xmlFree(text);
}

Qor_XmlHelper::XmlText Qor_XmlHelper::GET_XML_PROP(const xmlNode* node, const char* name) {
    if (!node || !name) return XmlText();
    return XmlText(xmlGetProp(node, XML2CAST(name)));
}

Qor_XmlHelper::XmlText Qor_XmlHelper::GET_XML_CONTENT(const xmlNode* node) {
    if (!node) return XmlText();
    xmlChar* content = xmlNodeGetContent(node);
    // libxml2 answers null for an element without text; callers want an empty text.
    if (!content) content = xmlStrdup(XML2CAST(""));
    return XmlText(content);
}
