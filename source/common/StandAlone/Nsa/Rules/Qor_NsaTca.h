#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ObjectModel/Qor_XmlShowSpecification.h"
#include "ObjectModel/Qor_XmlTools.h"
#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_Uint24_t.h"

class Qor_NsaShow;
class Qor_NsaTcaSpecification;
class Qor_NsaTcaAction;
class Qor_NsaTcaCondition;

// One trigger-condition-action rule of an NSA show: condition 0 is the trigger,
// the others further conditions, then one or more actions. The rule owns its
// entries; its destructor frees only its lists (see deleteAndCleanContents).
class Qor_NsaTca : public Qor_XmlTools, public virtual Qor_ApiObject {
public:
    enum EntryGender : uint32_t { Condition = 0, Action = 1 };

    struct EntryHeader {
        EntryGender gender = Condition;
        bool negate = false;
        uint16_t type = 0;
    };

    // One row of the condition or action table.
    struct EntryInformations {
        EntryInformations(EntryGender gender, uint8_t parameterCount, std::string displayName,
                          uint16_t family, int32_t minimumShowVersion)
            : gender(gender),
              family(family),
              parameterCount(parameterCount),
              displayName(std::move(displayName)),
              minimumShowVersion(minimumShowVersion) {}
        EntryGender gender;
        uint16_t family;
        uint8_t parameterCount;
        std::string displayName;
        int32_t minimumShowVersion;
    };

    // The texts of the generic entry checks, which differ between conditions and actions.
    struct EntryCheckMessages {
        const char* invalidType;
        const char* showVersion;
        const char* parameterCount;
    };

    class XmlNodeSpec : public Qor_XmlShowSpecification::XmlNode {
    public:
        const char* getXmlNodeName() const override { return "tca"; }
        const char* getXmlProp(int index) const override;
        const char* getXmlPropValue(int index) const override;
        const char* getXmlPropValue(int index, int value) const override;
        const char* getXmlChildNodeName(int index) const override;
    };

    explicit Qor_NsaTca(Qor_NsaShow* owner);
    Qor_NsaTca(const Qor_NsaTca&) = delete;
    Qor_NsaTca& operator=(const Qor_NsaTca&) = delete;
    ~Qor_NsaTca() override;

    // Both append to the one condition list: the first condition is the trigger.
    void addTrigger(Qor_NsaTcaCondition* condition);
    void addCondition(Qor_NsaTcaCondition* condition);
    // Null when the rule holds no condition.
    Qor_NsaTcaCondition* getTrigger() const;
    // Further condition index (index 0 follows the trigger); error 23 and null when absent.
    Qor_NsaTcaCondition* getCondition(uint32_t index) const;
    size_t getConditionsCount() const;
    // Takes the further condition out of the rule; the caller owns it.
    void deleteCondition(uint32_t index);

    void addAction(Qor_NsaTcaAction* action);
    Qor_NsaTcaAction* getAction(uint32_t index) const;
    size_t getActionsCount() const { return _actions.size(); }
    void deleteAction(uint32_t index);
    // Takes every place of the entry out, the trigger's too (the next condition
    // becomes the trigger); the rule owns nothing more of it.
    void forget(const Qor_NsaTcaCondition* condition);
    void forget(const Qor_NsaTcaAction* action);

    void setName(const std::string& name) { _name = name; }
    std::string getName() const { return _name; }
    Qor_NsaShow* getOwnerShow() const { return _ownerShow; }

    // Deletes every entry, the trigger included, and empties both lists.
    void deleteAndCleanContents();

    // Appends a 16-bit length (low byte first) and the entries.
    bool exportToByteArray(std::vector<unsigned char>& bytes) const;
    // Whether the device described can take the rule; error 181 otherwise.
    bool checkTca(const Qor_NsaTcaSpecification* specification) const;

    xmlNode* toXmlNode() const override;
    // Appends what the element holds; entries that cannot be built are skipped.
    bool fromXmlNode(const xmlNode* node) override;
    static const XmlNodeSpec& getNodeSpec();
    // A new rule read from the element; null when the element is not a rule.
    static Qor_NsaTca* factory(const xmlNode* node, Qor_NsaShow* owner);

    static uint16_t getCastedEntryHeaderForExport(EntryHeader header);
    static uint32_t tcaParamCast(Qor_Uint24_t value) { return static_cast<uint32_t>(value); }
    // Appends the word low byte first.
    static void appendParameter(std::vector<unsigned char>& bytes, Qor_Uint24_t value);

    // Type offered, show version reached and parameter count; error 181 otherwise.
    static bool checkEntryRow(const std::vector<uint16_t>& availableTypes,
                              int32_t deviceShowVersion, uint16_t type,
                              const EntryInformations* row, size_t parameterCount,
                              const EntryCheckMessages& messages);

private:
    bool pReadEntries(const xmlNode* holder, bool trigger, bool conditions);

    Qor_NsaShow* _ownerShow;
    std::vector<Qor_NsaTcaCondition*> _conditions;
    std::vector<Qor_NsaTcaAction*> _actions;
    std::string _name;
};
