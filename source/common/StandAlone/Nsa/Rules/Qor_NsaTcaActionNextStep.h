#pragma once

#include "StandAlone/Nsa/Rules/Qor_NsaTcaAction.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaVariable.h"

class Qor_NsaScene;

// Moves one scene on to its next step.
class Qor_NsaTcaActionNextStep : public Qor_NsaTcaAction {
public:
    // Child 0 "zoneIndex", which carries the scene index.
    class XmlNodeSpec : public Qor_NsaTcaAction::XmlNodeSpec {
    public:
        const char* getXmlChildNodeName(int index) const override;
    };

    explicit Qor_NsaTcaActionNextStep(Qor_NsaTca* owner);

    void setScene(const Qor_NsaScene* scene);
    void setSceneIndex(const Qor_NsaTcaVariable& index) { _sceneIndex = index; }
    const Qor_NsaScene* getScene() const;
    Qor_NsaTcaVariable getSceneIndex() const { return _sceneIndex; }

    // A constant must name a scene without a virtual start time.
    bool checkParameters(const Qor_NsaTcaSpecification* specification) const override;
    std::vector<Qor_Uint24_t> getParameters() const override { return {_sceneIndex.toRaw()}; }
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
    static const XmlNodeSpec& getNodeSpec();

private:
    Qor_NsaTcaVariable _sceneIndex;
};
