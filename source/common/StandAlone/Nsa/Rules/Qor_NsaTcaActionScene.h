/*
 * Describes actions aimed at a single scene, given by its index and a priority. The base class
 * does the storing, checking and XML work, and the resume, pause and stop kinds add only their
 * action type. The start kind also carries a restart flag, so it extends the parameters and the
 * XML while it keeps the base check. Setters do not validate against the show; checkParameters
 * does that.
 */
#pragma once

#include "StandAlone/Nsa/Rules/Qor_NsaTcaAction.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaVariable.h"

class Qor_NsaScene;

// An action on one named scene of the show: start, resume, pause or stop it.
class Qor_NsaTcaActionScene : public Qor_NsaTcaAction {
public:
    // Children 0 "sceneIndex", 1 "priority".
    class XmlNodeSpec : public Qor_NsaTcaAction::XmlNodeSpec {
    public:
        const char* getXmlChildNodeName(int index) const override;
    };

    Qor_NsaTcaActionScene(ActionType type, Qor_NsaTca* owner);

    // The scene's index in the owner show as a constant; "Unknown scene" when absent.
    void setScene(const Qor_NsaScene* scene);
    // Stored without a lookup, so a device variable can be used; a constant is tested later by
    // checkParameters.
    void setSceneIndex(const Qor_NsaTcaVariable& index) { _sceneIndex = index; }
    const Qor_NsaScene* getScene() const;
    Qor_NsaTcaVariable getSceneIndex() const { return _sceneIndex; }
    void setPriority(unsigned char priority) { _priority = priority; }
    unsigned char getPriority() const { return _priority; }

    bool checkParameters(const Qor_NsaTcaSpecification* specification) const override;
    std::vector<Qor_Uint24_t> getParameters() const override;
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
    static const XmlNodeSpec& getNodeSpec();

private:
    Qor_NsaTcaVariable _sceneIndex;
    // The default must stay equal to the 100 that checkParameters compares with, or untouched
    // actions would need a specification that allows priorities.
    unsigned char _priority = 100;
};

// The one kind here with a third parameter; its check is the inherited one, as both flag values
// are valid.
class Qor_NsaTcaActionStartScene : public Qor_NsaTcaActionScene {
public:
    // Adds child 2 "alwaysRestart".
    class XmlNodeSpec : public Qor_NsaTcaActionScene::XmlNodeSpec {
    public:
        const char* getXmlChildNodeName(int index) const override;
    };

    explicit Qor_NsaTcaActionStartScene(Qor_NsaTca* owner);

    void setAlwaysRestart(bool alwaysRestart) { _alwaysRestart = alwaysRestart; }
    bool getAlwaysRestart() const { return _alwaysRestart; }

    std::vector<Qor_Uint24_t> getParameters() const override;
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
    static const XmlNodeSpec& getNodeSpec();

private:
    bool _alwaysRestart = false;
};

class Qor_NsaTcaActionResumeScene : public Qor_NsaTcaActionScene {
public:
    explicit Qor_NsaTcaActionResumeScene(Qor_NsaTca* owner)
        : Qor_NsaTcaActionScene(ResumeScene, owner) {}
};

class Qor_NsaTcaActionPauseScene : public Qor_NsaTcaActionScene {
public:
    explicit Qor_NsaTcaActionPauseScene(Qor_NsaTca* owner)
        : Qor_NsaTcaActionScene(PauseScene, owner) {}
};

class Qor_NsaTcaActionStopScene : public Qor_NsaTcaActionScene {
public:
    explicit Qor_NsaTcaActionStopScene(Qor_NsaTca* owner)
        : Qor_NsaTcaActionScene(StopScene, owner) {}
};
