#pragma once

#include <cstdint>
#include <vector>

struct _xmlNode;
typedef struct _xmlNode xmlNode;

class Qor_NsaScene;
class Qor_NsaShow;
class Qor_NsaTca;
class Qor_NsaTcaSpecification;

// What an NSA show needs of its trigger-condition-action rules. The rule classes install
// their implementation once; until then a show can hold no rule (creating or reading one
// fails with error 19) and writes an empty "Triggers.nsa".
class Qor_NsaTcaSupport {
public:
    // Families of a rule's trigger: 0 port, 1 time, 2 NSA state, 3 device, 4 unknown.
    static constexpr unsigned FamilyCount = 5;
    static constexpr unsigned UnknownFamily = 4;

    virtual ~Qor_NsaTcaSupport();

    virtual Qor_NsaTca* newTca(Qor_NsaShow* show);
    // A rule read from its element; null with the last error set.
    virtual Qor_NsaTca* factory(const xmlNode* node, Qor_NsaShow* show);
    virtual xmlNode* toXmlNode(const Qor_NsaTca* tca);
    virtual bool exportToByteArray(Qor_NsaTca* tca, std::vector<unsigned char>& bytes);
    virtual unsigned getTriggerFamily(const Qor_NsaTca* tca);
    // Whether the device can take the rule; false with the last error set.
    virtual bool checkTca(const Qor_NsaTca* tca, const Qor_NsaTcaSpecification* specification);
    // deleteAndCleanContents, then delete.
    virtual void deleteTca(Qor_NsaTca* tca);
    // The constant scene numbers a rule refers to (an "is about to stop" trigger, a "start
    // specific scene" first action), in a fixed order; setSceneReferences takes the same list.
    virtual std::vector<uint32_t> getSceneReferences(const Qor_NsaTca* tca);
    virtual void setSceneReferences(Qor_NsaTca* tca, const std::vector<uint32_t>& scenes);
    // What a device's check of the rules as a whole needs of a rule's trigger: a "Port Rise
    // Down" with its port and the scene its first action starts (startsScene false when that
    // action starts none), or an "is about to stop" with the scene it watches.
    struct TriggerSharing {
        enum Kind { Other, PortRiseDown, AboutToStop } kind = Other;
        uint16_t port = 0;
        bool startsScene = false;
        const Qor_NsaScene* scene = nullptr;
    };
    virtual TriggerSharing getTriggerSharing(const Qor_NsaTca* tca);

    static Qor_NsaTcaSupport& get();
    // Null puts the no-rule support back. The object must outlive every show.
    static void install(Qor_NsaTcaSupport* support);
};
