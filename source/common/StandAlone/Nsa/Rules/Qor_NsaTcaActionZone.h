#pragma once

#include "StandAlone/Nsa/Rules/Qor_NsaTcaAction.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaVariable.h"

class Qor_NsaZone;

// What the actions that walk the scenes of one zone share: the zone, as an
// index variable, and the priority handed to the device.
class Qor_NsaTcaActionZone : public Qor_NsaTcaAction {
public:
    // The zone's position in the owner show as a constant; "Unknown zone" when absent.
    void setZone(const Qor_NsaZone* zone);
    void setZoneIndex(const Qor_NsaTcaVariable& index) { _zoneIndex = index; }
    const Qor_NsaZone* getZone() const;
    Qor_NsaTcaVariable getZoneIndex() const { return _zoneIndex; }
    void setPriority(unsigned char priority) { _priority = priority; }
    unsigned char getPriority() const { return _priority; }

    // A constant must name a zone of the show; the priority is not checked.
    bool checkParameters(const Qor_NsaTcaSpecification* specification) const override;

protected:
    // The kind's class name heads its check message.
    Qor_NsaTcaActionZone(ActionType type, Qor_NsaTca* owner, const char* kindName);

private:
    const char* _kindName;
    Qor_NsaTcaVariable _zoneIndex;
    unsigned char _priority = 100;
};

// Next and previous scene of a zone, rolling over at the end or not.
class Qor_NsaTcaActionZoneRoll : public Qor_NsaTcaActionZone {
public:
    // Children 0 "zoneIndex", 1 "rollAtEnd", 2 "priority".
    class XmlNodeSpec : public Qor_NsaTcaAction::XmlNodeSpec {
    public:
        const char* getXmlChildNodeName(int index) const override;
    };

    void setRollAtEnd(bool rollAtEnd) { _rollAtEnd = rollAtEnd; }
    bool getRollAtEnd() const { return _rollAtEnd; }

    // The zone, then rollAtEnd * 256 + priority.
    std::vector<Qor_Uint24_t> getParameters() const override;
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
    static const XmlNodeSpec& getNodeSpec();

protected:
    using Qor_NsaTcaActionZone::Qor_NsaTcaActionZone;

private:
    bool _rollAtEnd = true;
};

// First, last and a random scene of a zone.
class Qor_NsaTcaActionZoneRestart : public Qor_NsaTcaActionZone {
public:
    // Children 0 "zoneIndex", 1 "priority", 2 "alwaysRestart".
    class XmlNodeSpec : public Qor_NsaTcaAction::XmlNodeSpec {
    public:
        const char* getXmlChildNodeName(int index) const override;
    };

    void setAlwaysRestart(bool alwaysRestart) { _alwaysRestart = alwaysRestart; }
    bool getAlwaysRestart() const { return _alwaysRestart; }

    // The zone, the priority, then alwaysRestart as 0 or 1.
    std::vector<Qor_Uint24_t> getParameters() const override;
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
    static const XmlNodeSpec& getNodeSpec();

protected:
    using Qor_NsaTcaActionZone::Qor_NsaTcaActionZone;

private:
    bool _alwaysRestart = false;
};

class Qor_NsaTcaActionNextScene : public Qor_NsaTcaActionZoneRoll {
public:
    explicit Qor_NsaTcaActionNextScene(Qor_NsaTca* owner)
        : Qor_NsaTcaActionZoneRoll(NextScene, owner, "Qor_NsaTcaActionNextScene") {}
};

class Qor_NsaTcaActionPreviousScene : public Qor_NsaTcaActionZoneRoll {
public:
    explicit Qor_NsaTcaActionPreviousScene(Qor_NsaTca* owner)
        : Qor_NsaTcaActionZoneRoll(PreviousScene, owner, "Qor_NsaTcaActionPreviousScene") {}
};

class Qor_NsaTcaActionFirstScene : public Qor_NsaTcaActionZoneRestart {
public:
    explicit Qor_NsaTcaActionFirstScene(Qor_NsaTca* owner)
        : Qor_NsaTcaActionZoneRestart(FirstScene, owner, "Qor_NsaTcaActionFirstScene") {}
};

class Qor_NsaTcaActionLastScene : public Qor_NsaTcaActionZoneRestart {
public:
    explicit Qor_NsaTcaActionLastScene(Qor_NsaTca* owner)
        : Qor_NsaTcaActionZoneRestart(LastScene, owner, "Qor_NsaTcaActionLastScene") {}
};

class Qor_NsaTcaActionStartRandomScene : public Qor_NsaTcaActionZoneRestart {
public:
    explicit Qor_NsaTcaActionStartRandomScene(Qor_NsaTca* owner)
        : Qor_NsaTcaActionZoneRestart(StartRandomScene, owner, "Qor_NsaTcaActionStartRandomScene") {
    }
};
