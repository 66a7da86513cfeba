#include "Tarnwick/XmlElement.h"

#include <sstream>

#include "Tarnwick/SdkException.h"

namespace Tarnwick {
namespace {

void refuseDeep(const pugi::xml_node& node) {
    if (!xmlDepthWithin(node, kMaxXmlWriteDepth)) {
        throw XMLManagerException(
            XMLManagerException::sdk_EXCEPTION__PARSING_XML_EXCEPTION_ERROR_DURING_PARSING);
    }
}

}  // namespace

// Walks the tree without recursion.
bool xmlDepthWithin(const pugi::xml_node& root, size_t limit) {
    size_t depth = 0;
    pugi::xml_node node = root;
    for (;;) {
        if (node.first_child()) {
            node = node.first_child();
            if (++depth > limit) return false;
            continue;
        }
        while (node != root && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node == root) return true;
        node = node.next_sibling();
    }
}

std::map<std::string, std::string> XmlElement::attributes() const {
    std::map<std::string, std::string> values;
    for (pugi::xml_attribute a : node.attributes()) values[a.name()] = a.value();
    return values;
}

void XmlElement::setAttributes(const std::map<std::string, std::string>& values) {
    while (node.first_attribute()) node.remove_attribute(node.first_attribute());
    for (const auto& [name, value] : values) node.append_attribute(name.c_str()) = value.c_str();
}

std::string XmlElement::xmlString() const {
    refuseDeep(node);
    std::ostringstream out;
    node.print(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

XmlElement XmlElement::root(const XmlDocument& document) {
    return XmlElement{document, document ? document->document_element() : pugi::xml_node()};
}

std::string xmlDocumentString(const pugi::xml_document& document) {
    refuseDeep(document);
    std::ostringstream out;
    document.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

}  // namespace Tarnwick
