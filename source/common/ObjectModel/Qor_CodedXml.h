#pragma once

#include <string>

#include "ObjectModel/Qor_XmlShowSpecification.h"

struct _xmlNode;
typedef struct _xmlNode xmlNode;

// The XML form shared by coded days and hours: an element whose text is the
// code in decimal and whose "type" attribute is "coded".
class Qor_CodedXml {
public:
    // A new element, owned by the caller; null when libxml2 cannot allocate.
    static xmlNode* newCodedNode(const char* name, unsigned short code);
    // The code of a "coded" element; false with error 28 otherwise, code untouched.
    static bool readCode(const xmlNode* node, unsigned short& code);
    // A code is decimal digits only, from 0 to 65535, with blanks allowed around
    // them (indented files); a sign, another character or no digit is no code.
    static bool parseCode(const std::string& text, unsigned short& code);
};

// The node description both coded classes share: attribute 0 is "type" with
// the value "coded"; no children.
class Qor_CodedNodeSpec : public Qor_XmlShowSpecification::XmlNode {
public:
    explicit Qor_CodedNodeSpec(const char* name) : _name(name) {}
    const char* getXmlNodeName() const override { return _name; }
    const char* getXmlProp(int index) const override { return index == 0 ? "type" : nullptr; }
    const char* getXmlPropValue(int index) const override { return index == 0 ? "coded" : nullptr; }
    const char* getXmlPropValue(int, int) const override { return nullptr; }
    const char* getXmlChildNodeName(int) const override { return nullptr; }

private:
    const char* _name;
};
