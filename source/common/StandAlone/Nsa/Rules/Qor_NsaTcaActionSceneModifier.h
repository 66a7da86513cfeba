/*
 * Defines the family of actions that alter a playing scope by an amount. The abstract base holds
 * the value and does all the work on parameters, checks and XML; each concrete kind supplies just
 * its action type and its upper limit. The base asks for that limit through a virtual call
 * whenever a value is set, read from XML or checked, so a new kind needs no other code.
 */
#pragma once

#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionScope.h"

// Changes the dimmer, saturation, hue or speed of the scope while it plays: an
// increase, a decrease or a set value, at most getMaxValue() of the kind.
class Qor_NsaTcaActionSceneModifier : public Qor_NsaTcaActionScope {
public:
    // Children 0 "index", 1 "mode", 2 "value".
    class XmlNodeSpec : public Qor_NsaTcaActionScope::XmlNodeSpec {
    public:
        XmlNodeSpec();
    };

    // A constant above getMaxValue() is refused (error 24) and not stored.
    void setValue(const Qor_NsaTcaVariable& value);
    // May be a device variable, so test isConstant before treating it as an amount.
    Qor_NsaTcaVariable getValue() const { return _value; }
    // The limit is inclusive: a kind that returns 6000 accepts the constant 6000 and refuses 6001.
    // Being pure virtual, it must not be called from this class's constructor.
    virtual uint32_t getMaxValue() const = 0;

    // The index, the mode, then the value.
    std::vector<Qor_Uint24_t> getParameters() const override;
    // Repeats the limit test on the stored value after the scope has passed; the specification is
    // not used.
    bool checkParameters(const Qor_NsaTcaSpecification* specification) const override;
    xmlNode* toXmlNode() const override;
    // Returns false and changes nothing if a child is missing, the mode text is wrong or the value
    // is above the limit.
    bool fromXmlNode(const xmlNode* node) override;
    // One descriptor serves every kind below, because the child names do not depend on the kind.
    static const XmlNodeSpec& getNodeSpec();

protected:
    Qor_NsaTcaActionSceneModifier(ActionType type, Qor_NsaTca* owner);

private:
    Qor_NsaTcaVariable _value;
};

class Qor_NsaTcaActionDimmerIncrease : public Qor_NsaTcaActionSceneModifier {
public:
    explicit Qor_NsaTcaActionDimmerIncrease(Qor_NsaTca* owner)
        : Qor_NsaTcaActionSceneModifier(DimmerIncrease, owner) {}
    // The largest 16-bit number; 65536 is refused as a constant.
    uint32_t getMaxValue() const override { return 65535; }
};

class Qor_NsaTcaActionDimmerDecrease : public Qor_NsaTcaActionSceneModifier {
public:
    explicit Qor_NsaTcaActionDimmerDecrease(Qor_NsaTca* owner)
        : Qor_NsaTcaActionSceneModifier(DimmerDecrease, owner) {}
    uint32_t getMaxValue() const override { return 65535; }
};

class Qor_NsaTcaActionDimmerSetValue : public Qor_NsaTcaActionSceneModifier {
public:
    explicit Qor_NsaTcaActionDimmerSetValue(Qor_NsaTca* owner)
        : Qor_NsaTcaActionSceneModifier(DimmerSetValue, owner) {}
    uint32_t getMaxValue() const override { return 65535; }
};

class Qor_NsaTcaActionSaturationIncrease : public Qor_NsaTcaActionSceneModifier {
public:
    explicit Qor_NsaTcaActionSaturationIncrease(Qor_NsaTca* owner)
        : Qor_NsaTcaActionSceneModifier(SaturationIncrease, owner) {}
    uint32_t getMaxValue() const override { return 65535; }
};

class Qor_NsaTcaActionSaturationDecrease : public Qor_NsaTcaActionSceneModifier {
public:
    explicit Qor_NsaTcaActionSaturationDecrease(Qor_NsaTca* owner)
        : Qor_NsaTcaActionSceneModifier(SaturationDecrease, owner) {}
    uint32_t getMaxValue() const override { return 65535; }
};

class Qor_NsaTcaActionSaturationSetValue : public Qor_NsaTcaActionSceneModifier {
public:
    explicit Qor_NsaTcaActionSaturationSetValue(Qor_NsaTca* owner)
        : Qor_NsaTcaActionSceneModifier(SaturationSetValue, owner) {}
    uint32_t getMaxValue() const override { return 65535; }
};

// Hue kinds have a wider range than dimmer and saturation, so a value valid here may be refused
// there.
class Qor_NsaTcaActionHueIncrease : public Qor_NsaTcaActionSceneModifier {
public:
    explicit Qor_NsaTcaActionHueIncrease(Qor_NsaTca* owner)
        : Qor_NsaTcaActionSceneModifier(HueIncrease, owner) {}
    // Needs 19 bits, so a hue amount must not be passed through a 16-bit type on its way to the
    // parameters.
    uint32_t getMaxValue() const override { return 393209; }
};

class Qor_NsaTcaActionHueDecrease : public Qor_NsaTcaActionSceneModifier {
public:
    explicit Qor_NsaTcaActionHueDecrease(Qor_NsaTca* owner)
        : Qor_NsaTcaActionSceneModifier(HueDecrease, owner) {}
    uint32_t getMaxValue() const override { return 393209; }
};

class Qor_NsaTcaActionHueSetValue : public Qor_NsaTcaActionSceneModifier {
public:
    explicit Qor_NsaTcaActionHueSetValue(Qor_NsaTca* owner)
        : Qor_NsaTcaActionSceneModifier(HueSetValue, owner) {}
    uint32_t getMaxValue() const override { return 393209; }
};

class Qor_NsaTcaActionSpeedIncrease : public Qor_NsaTcaActionSceneModifier {
public:
    explicit Qor_NsaTcaActionSpeedIncrease(Qor_NsaTca* owner)
        : Qor_NsaTcaActionSceneModifier(SpeedIncrease, owner) {}
    // The three speed kinds share this limit; raising one alone would make an amount valid for one
    // and refused by the others.
    uint32_t getMaxValue() const override { return 6000; }
};

class Qor_NsaTcaActionSpeedDecrease : public Qor_NsaTcaActionSceneModifier {
public:
    explicit Qor_NsaTcaActionSpeedDecrease(Qor_NsaTca* owner)
        : Qor_NsaTcaActionSceneModifier(SpeedDecrease, owner) {}
    uint32_t getMaxValue() const override { return 6000; }
};

class Qor_NsaTcaActionSpeedSetValue : public Qor_NsaTcaActionSceneModifier {
public:
    explicit Qor_NsaTcaActionSpeedSetValue(Qor_NsaTca* owner)
        : Qor_NsaTcaActionSceneModifier(SpeedSetValue, owner) {}
    uint32_t getMaxValue() const override { return 6000; }
};
