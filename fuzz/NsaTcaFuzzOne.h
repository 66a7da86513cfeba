#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "StandAlone/Nsa/Rules/Qor_NsaTca.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaAction.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaCondition.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaSpecification.h"

// One input of the rule reader: the bytes as an XML document, read as a rule
// and, element by element, as conditions and actions; whatever is built is
// written, encoded and checked again. Nothing may crash, leak or overflow.
inline void nsaTcaFuzzOne(const uint8_t* data, size_t size) {
    xmlDoc* doc = xmlReadMemory(reinterpret_cast<const char*>(data), int(size), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return;
    const xmlNode* root = xmlDocGetRootElement(doc);
    const Qor_NsaTcaSpecification device;
    if (Qor_NsaTca* tca = Qor_NsaTca::factory(root, nullptr)) {
        std::vector<unsigned char> bytes;
        tca->exportToByteArray(bytes);
        tca->checkTca(&device);
        if (xmlNode* written = tca->toXmlNode()) {
            if (Qor_NsaTca* again = Qor_NsaTca::factory(written, nullptr)) {
                again->deleteAndCleanContents();
                delete again;
            }
            xmlFreeNode(written);
        }
        tca->deleteAndCleanContents();
        delete tca;
    }
    // Entries on their own, wherever they stand in the document.
    std::vector<const xmlNode*> pending{root};
    while (!pending.empty()) {
        const xmlNode* node = pending.back();
        pending.pop_back();
        for (const xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
            if (child->type == XML_ELEMENT_NODE) pending.push_back(child);
        }
        if (!node || node->type != XML_ELEMENT_NODE) continue;
        std::vector<unsigned char> bytes;
        if (Qor_NsaTcaCondition* condition = Qor_NsaTcaCondition::factory(node, nullptr)) {
            condition->exportConditionToByteArray(bytes);
            condition->checkEntry(&device);
            xmlFreeNode(condition->toXmlNode());
            delete condition;
        }
        if (Qor_NsaTcaAction* action = Qor_NsaTcaAction::factory(node, nullptr)) {
            action->exportToByteArray(bytes);
            action->checkEntry(&device);
            xmlFreeNode(action->toXmlNode());
            delete action;
        }
    }
    xmlFreeDoc(doc);
}
