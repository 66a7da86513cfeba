/*
 * Carries a scope and no amount of its own: the parameters, the check and the XML output are
 * handed straight to the shared scope code.
 */
#pragma once

#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionScope.h"

// Resets the scene modifiers of its scope.
class Qor_NsaTcaActionResetSceneModifier : public Qor_NsaTcaActionScope {
public:
    // Children 0 "index", 1 "mode".
    class XmlNodeSpec : public Qor_NsaTcaActionScope::XmlNodeSpec {
    public:
        XmlNodeSpec();
    };

    explicit Qor_NsaTcaActionResetSceneModifier(Qor_NsaTca* owner);

    std::vector<Qor_Uint24_t> getParameters() const override { return getScopeParameters(); }
    // The specification is not read, so the result depends on the scope alone.
    bool checkParameters(const Qor_NsaTcaSpecification*) const override { return checkScope(); }
    xmlNode* toXmlNode() const override { return toScopeXmlNode(getNodeSpec()); }
    bool fromXmlNode(const xmlNode* node) override;
    static const XmlNodeSpec& getNodeSpec();
};
