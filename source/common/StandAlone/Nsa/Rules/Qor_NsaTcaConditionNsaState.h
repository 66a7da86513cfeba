#pragma once

#include "StandAlone/Nsa/Rules/Qor_NsaTcaCondition.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaVariable.h"

class Qor_NsaScene;
class Qor_NsaZone;

// A condition on the play state of one scene of the show.
class Qor_NsaTcaConditionNsaStateScene : public Qor_NsaTcaCondition {
public:
    // Child 0 "scene".
    class XmlNodeSpec : public Qor_NsaTcaCondition::XmlNodeSpec {
    public:
        const char* getXmlChildNodeName(int index) const override;
    };

    Qor_NsaTcaConditionNsaStateScene(ConditionType type, Qor_NsaTca* owner);

    // The scene's index in the owner show as a constant; "Unknown Scene" when absent.
    void setScene(const Qor_NsaScene* scene);
    void setSceneIndex(const Qor_NsaTcaVariable& index) { _sceneIndex = index; }
    Qor_NsaTcaVariable getSceneIndex() const { return _sceneIndex; }
    // Null for a variable index (error 24) or an index without a scene.
    const Qor_NsaScene* getScene() const;

    std::vector<Qor_Uint24_t> getParameters() const override;
    bool checkParameters(const Qor_NsaTcaSpecification* specification) const override;
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
    static const XmlNodeSpec& getNodeSpec();

private:
    Qor_NsaTcaVariable _sceneIndex{0};
};

class Qor_NsaTcaConditionNsaStateIsPlaying : public Qor_NsaTcaConditionNsaStateScene {
public:
    explicit Qor_NsaTcaConditionNsaStateIsPlaying(Qor_NsaTca* owner)
        : Qor_NsaTcaConditionNsaStateScene(NsaStateIsPlaying, owner) {}
};

class Qor_NsaTcaConditionNsaStateIsPaused : public Qor_NsaTcaConditionNsaStateScene {
public:
    explicit Qor_NsaTcaConditionNsaStateIsPaused(Qor_NsaTca* owner)
        : Qor_NsaTcaConditionNsaStateScene(NsaStateIsPaused, owner) {}
};

class Qor_NsaTcaConditionNsaStateIsStopped : public Qor_NsaTcaConditionNsaStateScene {
public:
    explicit Qor_NsaTcaConditionNsaStateIsStopped(Qor_NsaTca* owner)
        : Qor_NsaTcaConditionNsaStateScene(NsaStateIsStopped, owner) {}
};

// Needs a scene that stops at its end.
class Qor_NsaTcaConditionNsaStateIsAboutToStop : public Qor_NsaTcaConditionNsaStateScene {
public:
    explicit Qor_NsaTcaConditionNsaStateIsAboutToStop(Qor_NsaTca* owner)
        : Qor_NsaTcaConditionNsaStateScene(NsaStateIsAboutToStop, owner) {}
    bool checkParameters(const Qor_NsaTcaSpecification* specification) const override;
};

// A scene is playing in one zone of the show.
class Qor_NsaTcaConditionNsaStateIsPlayingInZone : public Qor_NsaTcaCondition {
public:
    // Child 0 "zone".
    class XmlNodeSpec : public Qor_NsaTcaCondition::XmlNodeSpec {
    public:
        const char* getXmlChildNodeName(int index) const override;
    };

    explicit Qor_NsaTcaConditionNsaStateIsPlayingInZone(Qor_NsaTca* owner);

    void setZone(const Qor_NsaZone* zone);
    void setZoneIndex(const Qor_NsaTcaVariable& index) { _zoneIndex = index; }
    Qor_NsaTcaVariable getZoneIndex() const { return _zoneIndex; }
    const Qor_NsaZone* getZone() const;

    std::vector<Qor_Uint24_t> getParameters() const override;
    bool checkParameters(const Qor_NsaTcaSpecification* specification) const override;
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
    static const XmlNodeSpec& getNodeSpec();

private:
    Qor_NsaTcaVariable _zoneIndex{0};
};

class Qor_NsaTcaConditionNsaStateIsBlackoutOn : public Qor_NsaTcaCondition {
public:
    explicit Qor_NsaTcaConditionNsaStateIsBlackoutOn(Qor_NsaTca* owner)
        : Qor_NsaTcaCondition(NsaStateIsBlackoutOn, owner) {}
    std::vector<Qor_Uint24_t> getParameters() const override { return {}; }
    bool checkParameters(const Qor_NsaTcaSpecification*) const override { return true; }
    bool fromXmlNode(const xmlNode* node) override;
};
