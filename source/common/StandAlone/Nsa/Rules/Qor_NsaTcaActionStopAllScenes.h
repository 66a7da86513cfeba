/*
 * Describes an action that needs no target: its single parameter is a priority, which starts at
 * 100 and goes to the device list and the XML alike.
 */
#pragma once

#include "StandAlone/Nsa/Rules/Qor_NsaTcaAction.h"

// Stops every scene of the show.
class Qor_NsaTcaActionStopAllScenes : public Qor_NsaTcaAction {
public:
    // Child 0 "priority".
    class XmlNodeSpec : public Qor_NsaTcaAction::XmlNodeSpec {
    public:
        const char* getXmlChildNodeName(int index) const override;
    };

    explicit Qor_NsaTcaActionStopAllScenes(Qor_NsaTca* owner)
        : Qor_NsaTcaAction(StopAllScenes, owner) {}

    void setPriority(unsigned char priority) { _priority = priority; }
    unsigned char getPriority() const { return _priority; }

    // With no index there is nothing to look up in the show, and any priority is accepted.
    bool checkParameters(const Qor_NsaTcaSpecification*) const override { return true; }
    std::vector<Qor_Uint24_t> getParameters() const override { return {Qor_Uint24_t(_priority)}; }
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
    static const XmlNodeSpec& getNodeSpec();

private:
    unsigned char _priority = 100;
};
