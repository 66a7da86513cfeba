#pragma once

#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionScope.h"

// Sets a red, green and blue colour in the scope.
class Qor_NsaTcaActionColorSetValue : public Qor_NsaTcaActionScope {
public:
    // Children 0 "index", 1 "mode", 2 "red", 3 "green", 4 "blue".
    class XmlNodeSpec : public Qor_NsaTcaActionScope::XmlNodeSpec {
    public:
        XmlNodeSpec();
    };

    explicit Qor_NsaTcaActionColorSetValue(Qor_NsaTca* owner);

    // Each refuses a constant above getMaxValue() (error 24) and keeps the old component.
    void setRed(const Qor_NsaTcaVariable& red);
    void setGreen(const Qor_NsaTcaVariable& green);
    void setBlue(const Qor_NsaTcaVariable& blue);
    Qor_NsaTcaVariable getRed() const { return _red; }
    Qor_NsaTcaVariable getGreen() const { return _green; }
    Qor_NsaTcaVariable getBlue() const { return _blue; }
    uint32_t getMaxValue() const { return 65535; }

    std::vector<Qor_Uint24_t> getParameters() const override;
    bool checkParameters(const Qor_NsaTcaSpecification* specification) const override;
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
    static const XmlNodeSpec& getNodeSpec();

private:
    Qor_NsaTcaVariable _red;
    Qor_NsaTcaVariable _green;
    Qor_NsaTcaVariable _blue;
};
