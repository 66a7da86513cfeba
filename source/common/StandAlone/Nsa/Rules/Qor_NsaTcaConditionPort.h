#pragma once

#include "StandAlone/Nsa/Rules/Qor_NsaTcaCondition.h"

// A condition on one input port of the device, with a mask.
class Qor_NsaTcaConditionPort : public Qor_NsaTcaCondition {
public:
    // Child 0 "port", child 1 "mask".
    class XmlNodeSpec : public Qor_NsaTcaCondition::XmlNodeSpec {
    public:
        const char* getXmlChildNodeName(int index) const override;
    };

    Qor_NsaTcaConditionPort(ConditionType type, Qor_NsaTca* owner);

    void setPort(uint16_t port) { _port = port; }
    void setMask(uint16_t mask) { _mask = mask; }
    uint16_t getPort() const { return _port; }
    uint16_t getMask() const { return _mask; }

    // Port and mask as plain numbers.
    std::vector<Qor_Uint24_t> getParameters() const override;
    // A mask other than 0 only where the device takes masks.
    bool checkParameters(const Qor_NsaTcaSpecification* specification) const override;
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
    static const XmlNodeSpec& getNodeSpec();

private:
    uint16_t _port = 0;
    uint16_t _mask = 0;
};

class Qor_NsaTcaConditionPortRiseDown : public Qor_NsaTcaConditionPort {
public:
    explicit Qor_NsaTcaConditionPortRiseDown(Qor_NsaTca* owner)
        : Qor_NsaTcaConditionPort(PortRiseDown, owner) {}
};

class Qor_NsaTcaConditionPortRiseUp : public Qor_NsaTcaConditionPort {
public:
    explicit Qor_NsaTcaConditionPortRiseUp(Qor_NsaTca* owner)
        : Qor_NsaTcaConditionPort(PortRiseUp, owner) {}
};

class Qor_NsaTcaConditionPortStayed : public Qor_NsaTcaConditionPort {
public:
    explicit Qor_NsaTcaConditionPortStayed(Qor_NsaTca* owner)
        : Qor_NsaTcaConditionPort(PortStayed, owner) {}
};
