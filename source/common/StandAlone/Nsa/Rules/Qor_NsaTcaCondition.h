#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "StandAlone/Nsa/Rules/Qor_NsaTca.h"

// Base of the nineteen condition kinds of a rule: the entry identity, the
// condition table, the default parameter encoding, the device check, the base
// XML element and the factory.
class Qor_NsaTcaCondition : public Qor_XmlTools, public virtual Qor_ApiObject {
public:
    enum ConditionType : uint16_t {
        PortRiseDown = 0,
        PortRiseUp = 1,
        PortStayed = 2,
        TimeEveryDaySpecificHour = 3,
        TimeSpecificDaySpecificHour = 4,
        TimeBetween2DaysSpecificHour = 5,
        TimeEveryDayBetween2HoursRepeatedly = 6,
        TimeSpecificDayBetween2HoursRepeatedly = 7,
        TimeBetween2DaysBetween2HoursRepeatedly = 8,
        NsaStateIsPlaying = 9,
        NsaStateIsPaused = 10,
        NsaStateIsStopped = 11,
        NsaStateIsAboutToStop = 12,
        NsaStateIsPlayingInZone = 13,
        NsaStateIsBlackoutOn = 14,
        SpecificDeviceBeat = 15,
        SpecificDeviceButtonRiseDown = 16,
        SpecificDeviceButtonRiseUp = 17,
        SpecificDeviceButtonStayed = 18,
    };
    static constexpr uint16_t ConditionTypeCount = 19;

    enum Family : uint16_t {
        FamilyPort = 0,
        FamilyTime = 1,
        FamilyNsaState = 2,
        FamilySpecificDevice = 3,
        FamilyUnknown = 4,
    };

    static const std::map<ConditionType, Qor_NsaTca::EntryInformations> conditionTypeMap;

    class XmlNodeSpec : public Qor_XmlShowSpecification::XmlNode {
    public:
        const char* getXmlNodeName() const override { return "condition"; }
        const char* getXmlProp(int index) const override;
        const char* getXmlPropValue(int index) const override;
        // Attribute 0: the XML type value of a type; attribute 1: "false", "true".
        const char* getXmlPropValue(int index, int value) const override;
        const char* getXmlChildNodeName(int index) const override;
    };

    Qor_NsaTcaCondition(ConditionType type, Qor_NsaTca* owner);
    ~Qor_NsaTcaCondition() override;

    ConditionType getType() const { return static_cast<ConditionType>(_header.type); }
    void setNegate(bool negate) { _header.negate = negate; }
    bool getNegate() const { return _header.negate; }
    uint16_t getFamily() const;
    Qor_NsaTca* getOwnerTca() const { return _ownerTca; }
    const Qor_NsaTca::EntryHeader& getEntryHeader() const { return _header; }

    size_t getSize() const { return getSizeParameters() + 2; }
    bool checkEntry(const Qor_NsaTcaSpecification* specification) const;

    // Element "condition" with "type" and "negate"; kinds append their children.
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
    virtual std::vector<Qor_Uint24_t> getParameters() const = 0;
    virtual bool checkParameters(const Qor_NsaTcaSpecification* specification) const = 0;
    virtual size_t getSizeParameters() const;
    virtual bool exportConditionToByteArray(std::vector<unsigned char>& bytes) const;
    virtual bool exportParametersToByteArray(std::vector<unsigned char>& bytes) const;

    static std::string conditionTypeToName(ConditionType type);
    static const char* conditionTypeToXmlName(ConditionType type);
    static const XmlNodeSpec& getNodeSpec();
    // The kind the element names, read from it; null with the last error set
    // when the element names no kind or does not describe one completely.
    static Qor_NsaTcaCondition* factory(const xmlNode* node, Qor_NsaTca* owner);
    static uint16_t entryTypeCast(ConditionType type) { return static_cast<uint16_t>(type); }

protected:
    // The "type" attribute must name this kind; error 28 otherwise.
    bool checkXmlType(const xmlNode* node) const;
    // The owner rule's show, for scene and zone lookups.
    const Qor_NsaShow* getOwnerShow() const;

private:
    Qor_NsaTca* _ownerTca;
    Qor_NsaTca::EntryHeader _header;
};
