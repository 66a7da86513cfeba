#include "Qor_XmlShowSpecification.h"

const char* Qor_XmlShowSpecification::XmlNode::getXmlChildNodeValue(int, int) const {
    return nullptr;
}
