#pragma once

#include "StandAlone/Nsa/Qor_NsaTcaSupport.h"

// Gives NSA shows their rules: creating, reading, writing, encoding and
// deleting them, and the scene numbers the show renumbers. Installed when the
// library is loaded.
class Qor_NsaTcaRuleSupport : public Qor_NsaTcaSupport {
public:
    Qor_NsaTca* newTca(Qor_NsaShow* show) override;
    Qor_NsaTca* factory(const xmlNode* node, Qor_NsaShow* show) override;
    xmlNode* toXmlNode(const Qor_NsaTca* tca) override;
    bool exportToByteArray(Qor_NsaTca* tca, std::vector<unsigned char>& bytes) override;
    unsigned getTriggerFamily(const Qor_NsaTca* tca) override;
    bool checkTca(const Qor_NsaTca* tca, const Qor_NsaTcaSpecification* specification) override;
    void deleteTca(Qor_NsaTca* tca) override;
    // The constant scene of an "is about to stop" trigger, then that of a first
    // "start specific scene" action, each when present.
    std::vector<uint32_t> getSceneReferences(const Qor_NsaTca* tca) override;
    void setSceneReferences(Qor_NsaTca* tca, const std::vector<uint32_t>& scenes) override;
    TriggerSharing getTriggerSharing(const Qor_NsaTca* tca) override;
};
