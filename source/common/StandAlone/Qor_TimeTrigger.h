/*
 * Declares the common base of the time triggers, which stores the scene number and leaves days and
 * hours to the derived kinds. Each kind supplies its size, export, load, text and type number, and
 * the base turns these into a factory and into default entry points that include the case-id byte.
 * For XML, pNewXmlNode starts an element and pReadXml walks one, collecting numbers in an
 * XmlValues that the kind then turns into its own fields. A new kind therefore needs an id in
 * createFromByteArray and a type name as well as a class.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "ObjectModel/Qor_CodedDay.h"
#include "ObjectModel/Qor_CodedHour.h"
#include "ObjectModel/Qor_XmlShowSpecification.h"
#include "ObjectModel/Qor_XmlTools.h"
#include "Runtime/Qor_ApiObject.h"
#include "StandAlone/Qor_ShowXml.h"
#include "StandAlone/Qor_StandAloneTypeAndConstants.h"

class Qor_SceneIndex;

// A rule that starts one scene at a time of day on some days. Six kinds derive from it; the
// binary form is big endian, optionally led by a case-id byte naming the kind.
class Qor_TimeTrigger : public virtual Qor_ApiObject,
                        public Qor_StandAloneTypeAndConstants,
                        public Qor_XmlTools {
public:
    // The numeric value is not the byte count in general; sceneFieldSize gives the width.
    enum Format { NoScene = 0, SceneOnOneByte = 1, SceneOnTwoBytes = 2 };

    // Name tables for the timeTrigger element, used by both writer and reader so that the two
    // agree on spelling.
    class XmlNodeSpec : public Qor_XmlShowSpecification::XmlNode {
    public:
        const char* getXmlNodeName() const override { return "timeTrigger"; }
        const char* getXmlProp(int index) const override;
        // The type has no single fixed value, so this form gives null; the overload with a kind
        // number gives the name.
        const char* getXmlPropValue(int) const override { return nullptr; }
        const char* getXmlPropValue(int index, int value) const override;
        const char* getXmlChildNodeName(int index) const override;
    };
    // Positions in the child name table of the source file, so both must change together. Values 2
    // and 5 have no name there, and 10 has a name but no enumerator.
    enum ChildIndex {
        ChildScene = 0,
        ChildHour = 1,
        ChildMinute = 3,
        ChildDay = 4,
        ChildFromDay = 6,
        ChildToDay = 7,
        ChildFromHour = 8,
        ChildToHour = 9,
        ChildFromMinute = 11,
        ChildToMinute = 12,
        ChildFrequency = 13,
    };

    Qor_TimeTrigger();
    ~Qor_TimeTrigger() override;

    // Size with the case-id byte included. Call getMemorySizeCaseId with false for a record
    // without it.
    virtual uint32_t getMemorySize(const Format& format) const;
    virtual bool exportToByteArray(std::vector<unsigned char>& bytes, const Format& format) const;
    virtual uint32_t getMemorySizeCaseId(const Format& format, bool caseId) const = 0;
    // Appends to bytes and does not clear them. When the scene number does not fit the format, the
    // result is false but the fields written before it remain in the vector.
    virtual bool exportToByteArrayCaseId(std::vector<unsigned char>& bytes, const Format& format,
                                         bool caseId) const = 0;
    // Expects a case-id byte at position, so a record exported with caseId false cannot be read
    // back through this. If only the scene field fails to load, position and the fields have
    // already changed.
    virtual bool loadFromByteArray(const std::vector<unsigned char>& bytes, uint32_t& position,
                                   const Format& format) = 0;
    virtual std::string toString(const Qor_SceneIndex* sceneIndex) const = 0;
    // The kind's index in the type name table, used for the type property in XML. It is a separate
    // numbering from the case-id byte.
    virtual int getTtType() const = 0;
    xmlNode* toXmlNode() const override;

    static Qor_TimeTrigger* createFromByteArray(const std::vector<unsigned char>& bytes,
                                                uint32_t& position, const Format& format);

    bool exportSceneToByteArray(std::vector<unsigned char>& bytes, const Format& format) const;
    bool loadSceneFromByteArray(const std::vector<unsigned char>& bytes, uint32_t& position,
                                const Format& format);

    // Takes any 32-bit number; whether it fits is only checked on export, because the width
    // depends on the format chosen there.
    void setTriggeredScene(uint32_t scene) { _triggeredScene = scene; }
    uint32_t getTriggeredScene() const { return _triggeredScene; }

    static const XmlNodeSpec& getNodeSpec();

protected:
    // Values of a "timeTrigger" element, each 0 until its child is seen.
    struct XmlValues {
        // Hours and minutes stay in 64 bits until they are combined, while days and frequency are
        // cut to 16 bits as they are read.
        int64_t hour = 0, minute = 0, fromHour = 0, fromMinute = 0, toHour = 0, toMinute = 0;
        uint16_t day = 0, fromDay = 0, toDay = 0, frequency = 0;
        // Combines the two children into one code, so hour 10 and minute 30 give 630. The cast
        // keeps the low 16 bits, and a missing child counts as 0.
        uint16_t triggerHour() const { return static_cast<uint16_t>(hour * 60 + minute); }
        uint16_t startingHour() const { return static_cast<uint16_t>(fromHour * 60 + fromMinute); }
        uint16_t endingHour() const { return static_cast<uint16_t>(toHour * 60 + toMinute); }
    };
    // Bytes a kind needs after the case-id byte, the scene field aside.
    static uint32_t sceneFieldSize(const Format& format);
    // Guards against integers cast to Format. The kinds test it before writing or reading, so an
    // unknown format leaves the bytes and position untouched.
    static bool isKnownFormat(const Format& format);
    static void put16(std::vector<unsigned char>& bytes, uint16_t value);
    static uint16_t get16(const std::vector<unsigned char>& bytes, uint32_t& position);
    // Common size rule: field bytes, the case-id byte, the scene field.
    static uint32_t sizeOf(uint32_t fieldBytes, const Format& format, bool caseId);
    // Checks the room and the case-id byte for a load; nothing is consumed on failure.
    static bool canLoad(const std::vector<unsigned char>& bytes, uint32_t position,
                        uint32_t fieldBytes, unsigned char id1, unsigned char id2);
    // A new element with the kind's type and the scene child.
    xmlNode* pNewXmlNode() const;
    static void addHourChildren(xmlNode* node, int hourIndex, int minuteIndex, uint16_t code);
    // Reads the children listed in `allowed` (child indexes); the scene is applied at once.
    // `each` runs after every child read.
    template <typename Each>
    void pReadXml(const xmlNode* node, std::initializer_list<int> allowed, XmlValues& values,
                  Each each);

private:
    // Kept wider than the largest scene field, so that export can detect a number that is too big.
    uint32_t _triggeredScene = 0;
};

template <typename Each>
void Qor_TimeTrigger::pReadXml(const xmlNode* node, std::initializer_list<int> allowed,
                               XmlValues& values, Each each) {
    // The type property is not looked at here; the caller must already have an object of the right
    // kind.
    const XmlNodeSpec& spec = getNodeSpec();
    for (const xmlNode* child = Qor_ShowXml::firstChild(node); child;
         child = Qor_ShowXml::next(child)) {
        int index = -1;
        // Only names the kind listed can match, so a child that belongs to another kind is skipped
        // and does not trigger `each`.
        for (int candidate : allowed)
            if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(candidate))) index = candidate;
        if (index < 0) continue;
        const int64_t number = Qor_ShowXml::toInt(Qor_ShowXml::content(child));
        switch (index) {
            case ChildScene:
                // Applied directly to the object, so an element without a scene child leaves the
                // previous scene number in place.
                setTriggeredScene(static_cast<uint32_t>(number));
                break;
            case ChildHour:
                values.hour = number;
                break;
            case ChildMinute:
                values.minute = number;
                break;
            case ChildDay:
                values.day = static_cast<uint16_t>(number);
                break;
            case ChildFromDay:
                values.fromDay = static_cast<uint16_t>(number);
                break;
            case ChildToDay:
                values.toDay = static_cast<uint16_t>(number);
                break;
            case ChildFromHour:
                values.fromHour = number;
                break;
            case ChildToHour:
                values.toHour = number;
                break;
            case ChildFromMinute:
                values.fromMinute = number;
                break;
            case ChildToMinute:
                values.toMinute = number;
                break;
            case ChildFrequency:
                values.frequency = static_cast<uint16_t>(number);
                break;
            default:
                break;
        }
        // Runs while later children are still unread, so a callback sees partly filled values and
        // must give the right result when repeated. If a child appears twice, the later one wins.
        each();
    }
}
