#pragma once

#include <string>

struct _xmlDoc;
struct _xmlNode;

// A document of the production server, parsed never from the network and never with
// entities: its documents have no DTD, so one that brings a DTD is refused before
// anything reads it (no entity bomb can go off).
class Qor_ProductionXml {
public:
    explicit Qor_ProductionXml(const std::string& text);
    ~Qor_ProductionXml();
    Qor_ProductionXml(const Qor_ProductionXml&) = delete;
    Qor_ProductionXml& operator=(const Qor_ProductionXml&) = delete;

    // The root element, or null when the text is no such document.
    const _xmlNode* root() const;

private:
    _xmlDoc* _doc = nullptr;
};
