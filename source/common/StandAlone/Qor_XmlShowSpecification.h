#pragma once

// The XML description of show-model elements.
class Qor_XmlShowSpecification {
public:
    // One element's description: its name, its attributes and their values,
    // its children. Every answer is a NUL-terminated text owned by the
    // description, or null where there is none.
    class XmlNode {
    public:
        virtual ~XmlNode() = default;
        virtual const char* getXmlNodeName() const = 0;
        virtual const char* getXmlProp(int index) const = 0;
        virtual const char* getXmlPropValue(int index) const = 0;
        virtual const char* getXmlPropValue(int index, int value) const = 0;
        virtual const char* getXmlChildNodeName(int index) const = 0;
        virtual const char* getXmlChildNodeValue(int index, int value) const;
    };
};
