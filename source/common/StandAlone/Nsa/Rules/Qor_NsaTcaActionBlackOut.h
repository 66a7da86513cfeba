#pragma once

#include "StandAlone/Nsa/Rules/Qor_NsaTcaAction.h"

// Switches the device's blackout; the kind alone says how, so there is no parameter.
class Qor_NsaTcaActionBlackOut : public Qor_NsaTcaAction {
public:
    Qor_NsaTcaActionBlackOut(ActionType type, Qor_NsaTca* owner) : Qor_NsaTcaAction(type, owner) {}

    std::vector<Qor_Uint24_t> getParameters() const override { return {}; }
    bool checkParameters(const Qor_NsaTcaSpecification*) const override { return true; }
    // Only the "type" attribute is read.
    bool fromXmlNode(const xmlNode* node) override { return checkXmlType(node); }
};

class Qor_NsaTcaActionBlackOutOn : public Qor_NsaTcaActionBlackOut {
public:
    explicit Qor_NsaTcaActionBlackOutOn(Qor_NsaTca* owner)
        : Qor_NsaTcaActionBlackOut(BlackOutOn, owner) {}
};

class Qor_NsaTcaActionBlackOutOff : public Qor_NsaTcaActionBlackOut {
public:
    explicit Qor_NsaTcaActionBlackOutOff(Qor_NsaTca* owner)
        : Qor_NsaTcaActionBlackOut(BlackOutOff, owner) {}
};

class Qor_NsaTcaActionBlackOutToggle : public Qor_NsaTcaActionBlackOut {
public:
    explicit Qor_NsaTcaActionBlackOutToggle(Qor_NsaTca* owner)
        : Qor_NsaTcaActionBlackOut(BlackOutToggle, owner) {}
};
