#pragma once

#include <functional>
#include <initializer_list>

#include "StandAlone/Nsa/Rules/Qor_NsaTcaCondition.h"
#include "StandAlone/Qor_TimeTrigger.h"
#include "StandAlone/Qor_TtBetween2DaySpecificHour.h"
#include "StandAlone/Qor_TtBetween2dayBetween2hourRepeatedly.h"
#include "StandAlone/Qor_TtEveryDayBetween2hourRepeatedly.h"
#include "StandAlone/Qor_TtEveryDaySpecificHour.h"
#include "StandAlone/Qor_TtSpecificDayBetween2hourRepeatedly.h"
#include "StandAlone/Qor_TtSpecificDaySpecificHour.h"

// A condition on the device's clock. It is at the same time the time trigger of
// the same shape: one time-trigger core, shared through the virtual base, holds
// the coded days and hours, and its binary form (no scene, no case-id byte) is
// the condition's parameter block.
class Qor_NsaTcaConditionTime : public Qor_NsaTcaCondition, public virtual Qor_TimeTrigger {
public:
    enum ChildIndex {
        ChildTriggerHour = 2,
        ChildTriggerDay = 5,
        ChildFromDay = 6,
        ChildToDay = 7,
        ChildFromHour = 8,
        ChildToHour = 9,
        ChildRepeatHour = 10,
    };

    // The wrapper children, 1 to 13, of which the time conditions use 2 and 5 to 10.
    class XmlNodeSpec : public Qor_NsaTcaCondition::XmlNodeSpec {
    public:
        const char* getXmlChildNodeName(int index) const override;
    };

    Qor_NsaTcaConditionTime(ConditionType type, Qor_NsaTca* owner);
    ~Qor_NsaTcaConditionTime() override;

    // No 24-bit parameters: the parameter block is the big-endian time fields.
    std::vector<Qor_Uint24_t> getParameters() const override { return {}; }
    // Every-day kinds take any hour on any device.
    bool checkParameters(const Qor_NsaTcaSpecification*) const override { return true; }
    size_t getSizeParameters() const override;
    bool exportParametersToByteArray(std::vector<unsigned char>& bytes) const override;

    // The condition element alone; the kinds append their wrappers.
    xmlNode* toXmlNode() const override;
    // The "type" attribute must name the kind; "negate" is true only for "true".
    bool fromXmlNode(const xmlNode* node) override;
    static const XmlNodeSpec& getNodeSpec();

protected:
    struct Field {
        int child;
        bool hour;
        unsigned short code;
    };
    using Apply = std::function<void(int child, unsigned short code)>;

    xmlNode* toTimeXmlNode(std::initializer_list<Field> fields) const;
    // Reads the type, negate and the wrappers of the listed children (child, hour);
    // a coded value that cannot be read stops the walk with false.
    bool readTimeXml(const xmlNode* node, std::initializer_list<std::pair<int, bool>> wrappers,
                     const Apply& apply);
    // Error 181 "<kind> : Couldn't use this <what>coded day. ..." when the day is not offered.
    static bool checkDay(const Qor_NsaTcaSpecification* specification, unsigned short day,
                         const char* kind, const char* what);
};

class Qor_NsaTcaConditionTimeEveryDaySpecificHour : public Qor_NsaTcaConditionTime,
                                                    public Qor_TtEveryDaySpecificHour {
public:
    explicit Qor_NsaTcaConditionTimeEveryDaySpecificHour(Qor_NsaTca* owner);
    ~Qor_NsaTcaConditionTimeEveryDaySpecificHour() override;
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
};

class Qor_NsaTcaConditionTimeSpecificDaySpecificHour : public Qor_NsaTcaConditionTime,
                                                       public Qor_TtSpecificDaySpecificHour {
public:
    explicit Qor_NsaTcaConditionTimeSpecificDaySpecificHour(Qor_NsaTca* owner);
    ~Qor_NsaTcaConditionTimeSpecificDaySpecificHour() override;
    bool checkParameters(const Qor_NsaTcaSpecification* specification) const override;
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
};

class Qor_NsaTcaConditionTimeBetween2DaysSpecificHour : public Qor_NsaTcaConditionTime,
                                                        public Qor_TtBetween2DaySpecificHour {
public:
    explicit Qor_NsaTcaConditionTimeBetween2DaysSpecificHour(Qor_NsaTca* owner);
    ~Qor_NsaTcaConditionTimeBetween2DaysSpecificHour() override;
    bool checkParameters(const Qor_NsaTcaSpecification* specification) const override;
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
};

class Qor_NsaTcaConditionTimeEveryDayBetween2HoursRepeatedly
    : public Qor_NsaTcaConditionTime,
      public Qor_TtEveryDayBetween2hourRepeatedly {
public:
    explicit Qor_NsaTcaConditionTimeEveryDayBetween2HoursRepeatedly(Qor_NsaTca* owner);
    ~Qor_NsaTcaConditionTimeEveryDayBetween2HoursRepeatedly() override;
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
};

class Qor_NsaTcaConditionTimeSpecificDayBetween2HoursRepeatedly
    : public Qor_NsaTcaConditionTime,
      public Qor_TtSpecificDayBetween2hourRepeatedly {
public:
    explicit Qor_NsaTcaConditionTimeSpecificDayBetween2HoursRepeatedly(Qor_NsaTca* owner);
    ~Qor_NsaTcaConditionTimeSpecificDayBetween2HoursRepeatedly() override;
    bool checkParameters(const Qor_NsaTcaSpecification* specification) const override;
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
};

class Qor_NsaTcaConditionTimeBetween2DaysBetween2HoursRepeatedly
    : public Qor_NsaTcaConditionTime,
      public Qor_TtBetween2dayBetween2hourRepeatedly {
public:
    explicit Qor_NsaTcaConditionTimeBetween2DaysBetween2HoursRepeatedly(Qor_NsaTca* owner);
    ~Qor_NsaTcaConditionTimeBetween2DaysBetween2HoursRepeatedly() override;
    bool checkParameters(const Qor_NsaTcaSpecification* specification) const override;
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
};
