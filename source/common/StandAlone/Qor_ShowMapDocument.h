#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>

class Qor_Show;
class Qor_TimeTrigger;
class Qor_Writer;

// The "show_map.xml" document that the file-set writers fill: the header of the show's identity
// and channel count, then their sections, serialised without indentation.
class Qor_ShowMapDocument {
public:
    Qor_ShowMapDocument(const Qor_Show& show, uint64_t timestamp, const std::string& uuid);
    // Null when the document could not be made (error 11 set).
    xmlNode* root() const { return _root; }
    // An empty section element with its count attribute.
    xmlNode* addSection(const char* name, size_t count);
    // An item of a section with its index attribute.
    static xmlNode* addItem(xmlNode* section, const std::string& index);
    void addTimeTriggers(const std::list<Qor_TimeTrigger*>& triggers);
    // Serialises the document as "show_map.xml" through the writer, declaring the encoding.
    bool write(Qor_Writer& writer, const char* encoding);

private:
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> _doc;
    xmlNode* _root = nullptr;
};
