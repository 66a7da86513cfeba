#pragma once

#include "StandAlone/Nsa/Rules/Qor_NsaTcaCondition.h"

// The device's beat detector fired.
class Qor_NsaTcaConditionSpecificDeviceBeat : public Qor_NsaTcaCondition {
public:
    explicit Qor_NsaTcaConditionSpecificDeviceBeat(Qor_NsaTca* owner)
        : Qor_NsaTcaCondition(SpecificDeviceBeat, owner) {}
    std::vector<Qor_Uint24_t> getParameters() const override { return {}; }
    bool checkParameters(const Qor_NsaTcaSpecification*) const override { return true; }
    bool fromXmlNode(const xmlNode* node) override;
};

// One of the device's buttons went down, went up or is held.
class Qor_NsaTcaConditionSpecificDeviceButton : public Qor_NsaTcaCondition {
public:
    // The button's bit must fit the 24-bit parameter word.
    static constexpr uint16_t ButtonIndexLimit = 24;

    // Child 0 "buttonIndex".
    class XmlNodeSpec : public Qor_NsaTcaCondition::XmlNodeSpec {
    public:
        const char* getXmlChildNodeName(int index) const override;
    };

    Qor_NsaTcaConditionSpecificDeviceButton(ConditionType type, Qor_NsaTca* owner);

    // Sets the button index; an index from ButtonIndexLimit on is refused (error 23).
    void addButton(uint16_t button);
    uint16_t getButton() const { return _button; }

    // The button's bit, then the same bit as the mask.
    std::vector<Qor_Uint24_t> getParameters() const override;
    // The index may be at most the device's button count.
    bool checkParameters(const Qor_NsaTcaSpecification* specification) const override;
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
    static const XmlNodeSpec& getNodeSpec();

private:
    uint16_t _button = 0;
};

class Qor_NsaTcaConditionSpecificDeviceButtonRiseDown
    : public Qor_NsaTcaConditionSpecificDeviceButton {
public:
    explicit Qor_NsaTcaConditionSpecificDeviceButtonRiseDown(Qor_NsaTca* owner)
        : Qor_NsaTcaConditionSpecificDeviceButton(SpecificDeviceButtonRiseDown, owner) {}
};

class Qor_NsaTcaConditionSpecificDeviceButtonRiseUp
    : public Qor_NsaTcaConditionSpecificDeviceButton {
public:
    explicit Qor_NsaTcaConditionSpecificDeviceButtonRiseUp(Qor_NsaTca* owner)
        : Qor_NsaTcaConditionSpecificDeviceButton(SpecificDeviceButtonRiseUp, owner) {}
};

class Qor_NsaTcaConditionSpecificDeviceButtonStayed
    : public Qor_NsaTcaConditionSpecificDeviceButton {
public:
    explicit Qor_NsaTcaConditionSpecificDeviceButtonStayed(Qor_NsaTca* owner)
        : Qor_NsaTcaConditionSpecificDeviceButton(SpecificDeviceButtonStayed, owner) {}
};
