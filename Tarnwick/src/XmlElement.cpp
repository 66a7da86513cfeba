#include "Tarnwick/XmlElement.h"

#include <sstream>

namespace Tarnwick {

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
    std::ostringstream out;
    node.print(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

XmlElement XmlElement::root(const XmlDocument& document) {
    return XmlElement{document, document ? document->document_element() : pugi::xml_node()};
}

std::string xmlDocumentString(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

}  // namespace Tarnwick
