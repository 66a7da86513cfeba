#pragma once

#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionScope.h"

// Raises, lowers or sets the level of one of the device's extra colours in the scope.
class Qor_NsaTcaActionExtraColor : public Qor_NsaTcaActionScope {
public:
    // Children 0 "index", 1 "mode", 2 "value", 3 "extraColorIndex".
    class XmlNodeSpec : public Qor_NsaTcaActionScope::XmlNodeSpec {
    public:
        XmlNodeSpec();
    };

    Qor_NsaTcaActionExtraColor(ActionType type, Qor_NsaTca* owner);

    // A constant above getMaxValue() is refused (error 24) and not stored.
    void setValue(const Qor_NsaTcaVariable& value);
    Qor_NsaTcaVariable getValue() const { return _value; }
    void setExtraColorIndex(const Qor_NsaTcaVariable& index) { _extraColorIndex = index; }
    Qor_NsaTcaVariable getExtraColorIndex() const { return _extraColorIndex; }
    uint32_t getMaxValue() const { return 65535; }

    std::vector<Qor_Uint24_t> getParameters() const override;
    // The scope, then a constant extra colour index below the device's count.
    bool checkParameters(const Qor_NsaTcaSpecification* specification) const override;
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
    static const XmlNodeSpec& getNodeSpec();

private:
    Qor_NsaTcaVariable _value;
    Qor_NsaTcaVariable _extraColorIndex;
};

class Qor_NsaTcaActionExtraColorIncrease : public Qor_NsaTcaActionExtraColor {
public:
    explicit Qor_NsaTcaActionExtraColorIncrease(Qor_NsaTca* owner)
        : Qor_NsaTcaActionExtraColor(ExtraColorIncrease, owner) {}
};

class Qor_NsaTcaActionExtraColorDecrease : public Qor_NsaTcaActionExtraColor {
public:
    explicit Qor_NsaTcaActionExtraColorDecrease(Qor_NsaTca* owner)
        : Qor_NsaTcaActionExtraColor(ExtraColorDecrease, owner) {}
};

class Qor_NsaTcaActionExtraColorSetValue : public Qor_NsaTcaActionExtraColor {
public:
    explicit Qor_NsaTcaActionExtraColorSetValue(Qor_NsaTca* owner)
        : Qor_NsaTcaActionExtraColor(ExtraColorSetValue, owner) {}
};
