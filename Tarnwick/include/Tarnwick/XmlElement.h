#pragma once

#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>

namespace Tarnwick {

using XmlDocument = std::shared_ptr<pugi::xml_document>;

// An element together with the document that owns it, so that the element
// stays valid for as long as someone holds it.
struct XmlElement {
    XmlDocument document;
    pugi::xml_node node;

    explicit operator bool() const { return document && node; }

    // The element's attributes as a map of texts.
    std::map<std::string, std::string> attributes() const;
    // Replaces the attributes as a whole.
    void setAttributes(const std::map<std::string, std::string>& values);
    // The element with its descendants as XML text.
    std::string xmlString() const;

    static XmlElement root(const XmlDocument& document);
};

// A whole document as XML text, declaration included.
std::string xmlDocumentString(const pugi::xml_document& document);

}  // namespace Tarnwick
