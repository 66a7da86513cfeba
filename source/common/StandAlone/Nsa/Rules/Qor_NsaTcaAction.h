#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "StandAlone/Nsa/Rules/Qor_NsaTca.h"
#include "StandAlone/Qor_StandAloneTypeAndConstants.h"

// Base of the thirty-one action kinds of a rule: the entry identity (never
// negated), the action table, the encoding, the device check, the base XML
// element and the factory.
class Qor_NsaTcaAction : public Qor_XmlTools,
                         public Qor_StandAloneTypeAndConstants,
                         public virtual Qor_ApiObject {
public:
    enum ActionType : uint16_t {
        NextScene = 0,
        PreviousScene = 1,
        FirstScene = 2,
        LastScene = 3,
        StartScene = 4,
        ResumeScene = 5,
        PauseScene = 6,
        StopScene = 7,
        DimmerIncrease = 8,
        DimmerDecrease = 9,
        DimmerSetValue = 10,
        SaturationIncrease = 11,
        SaturationDecrease = 12,
        SaturationSetValue = 13,
        HueIncrease = 14,
        HueDecrease = 15,
        HueSetValue = 16,
        SpeedIncrease = 17,
        SpeedDecrease = 18,
        SpeedSetValue = 19,
        ExtraColorIncrease = 20,
        ExtraColorDecrease = 21,
        ExtraColorSetValue = 22,
        ColorSetValue = 23,
        ResetSceneModifier = 24,
        BlackOutOn = 25,
        BlackOutOff = 26,
        BlackOutToggle = 27,
        StartRandomScene = 28,
        StopAllScenes = 29,
        NextStep = 30,
    };
    static constexpr uint16_t ActionTypeCount = 31;

    static const std::map<ActionType, Qor_NsaTca::EntryInformations> actionTypeMap;

    class XmlNodeSpec : public Qor_XmlShowSpecification::XmlNode {
    public:
        const char* getXmlNodeName() const override { return "action"; }
        const char* getXmlProp(int index) const override;
        const char* getXmlPropValue(int index) const override;
        const char* getXmlPropValue(int index, int value) const override;
        const char* getXmlChildNodeName(int index) const override;
    };

    Qor_NsaTcaAction(ActionType type, Qor_NsaTca* owner);
    ~Qor_NsaTcaAction() override;

    ActionType getType() const { return static_cast<ActionType>(_header.type); }
    Qor_NsaTca* getOwnerTca() const { return _ownerTca; }
    // Devices never take a negated action; the entry check refuses one.
    void setNegate(bool negate) { _header.negate = negate; }
    bool getNegate() const { return _header.negate; }
    const Qor_NsaTca::EntryHeader& getEntryHeader() const { return _header; }

    size_t getSize() const { return 2 + 3 * getParameters().size(); }
    bool exportToByteArray(std::vector<unsigned char>& bytes) const;
    bool checkEntry(const Qor_NsaTcaSpecification* specification) const;

    // Element "action" with "type"; kinds append their children.
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
    virtual bool checkParameters(const Qor_NsaTcaSpecification* specification) const = 0;
    virtual std::vector<Qor_Uint24_t> getParameters() const = 0;

    static std::string actionTypeToName(ActionType type);
    static const char* actionTypeToXmlName(ActionType type);
    static const XmlNodeSpec& getNodeSpec();
    // The kind the element names, read from it; null with the last error set
    // when the element names no kind or does not describe one completely.
    static Qor_NsaTcaAction* factory(const xmlNode* node, Qor_NsaTca* owner);
    static uint16_t entryTypeCast(ActionType type) { return static_cast<uint16_t>(type); }

protected:
    bool checkXmlType(const xmlNode* node) const;
    const Qor_NsaShow* getOwnerShow() const;

private:
    Qor_NsaTca* _ownerTca;
    Qor_NsaTca::EntryHeader _header;
};
