#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>

namespace Tarnwick {

using XmlDocument = std::shared_ptr<pugi::xml_document>;

// Far deeper than anything this framework writes: deeper documents are refused
// when read. Writes allow room for what was read to sit inside a patch.
inline constexpr size_t kMaxXmlDepth = 256;
inline constexpr size_t kMaxXmlWriteDepth = 2 * kMaxXmlDepth;

// Whether no node lies more than limit levels below node.
bool xmlDepthWithin(const pugi::xml_node& node, size_t limit);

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
    // The element with its descendants as XML text, without indentation (its
    // size would grow with the square of the depth; readers skip whitespace
    // between elements). Throws XMLManagerException when the element is
    // nested deeper than kMaxXmlWriteDepth.
    std::string xmlString() const;

    static XmlElement root(const XmlDocument& document);
};

// A whole document as XML text, declaration included; written and refused as
// xmlString.
std::string xmlDocumentString(const pugi::xml_document& document);

}  // namespace Tarnwick
