#include "Production/Server/Qor_ProductionXml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>

Qor_ProductionXml::Qor_ProductionXml(const std::string& text) {
    if (text.size() > static_cast<size_t>(INT_MAX)) return;
    _doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (_doc && (_doc->intSubset || _doc->extSubset)) {
        xmlFreeDoc(_doc);
        _doc = nullptr;
    }
}

Qor_ProductionXml::~Qor_ProductionXml() {
    if (_doc) xmlFreeDoc(_doc);
}

const _xmlNode* Qor_ProductionXml::root() const {
    return _doc ? xmlDocGetRootElement(_doc) : nullptr;
}
