#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "Runtime/Qor_ApiObject.h"

class Qor_NsaShow;
class Qor_NsaScene;
class Qor_NsaZone;
class Qor_NsaStep;
class Qor_NsaTca;
class Qor_NsaTcaCondition;
class Qor_NsaTcaAction;

// Every show part the builder functions made for callers. A show, scene or rule
// only keeps plain pointers to what was added to it, so when the caller releases
// a part the book takes it out of every live holder; a part whose show (or rule)
// was released is refused instead of reaching freed memory.
class Qor_CWrapperNsaBook : public Qor_ApiObject::DestroyedObjectListener {
public:
    static Qor_CWrapperNsaBook& get();

    // Registers the part as a temporary object of the caller and watches it; the
    // handle, or 0 (the part destroyed) when the table cannot take it.
    uint64_t publish(Qor_NsaShow* show);
    uint64_t publish(Qor_NsaScene* scene);
    uint64_t publish(Qor_NsaZone* zone);
    uint64_t publish(Qor_NsaStep* step);
    uint64_t publish(Qor_NsaTca* tca);
    uint64_t publish(Qor_NsaTcaCondition* condition);
    uint64_t publish(Qor_NsaTcaAction* action);

    // Whether the part and everything it refers to (its show, its rule) still live;
    // otherwise error 68.
    bool usable(const Qor_NsaShow* show);
    bool usable(const Qor_NsaScene* scene);
    bool usable(const Qor_NsaZone* zone);
    bool usable(const Qor_NsaStep* step);
    bool usable(const Qor_NsaTca* tca);
    bool usable(const Qor_NsaTcaCondition* condition);
    bool usable(const Qor_NsaTcaAction* action);

    void onDestroyedObject(Qor_ApiObject* object) override;

private:
    enum class Kind { Show, Scene, Zone, Step, Tca, Condition, Action };
    // Parts are told apart by serial: a released show's address may be reused
    // by the next show, which its old parts must not take for theirs.
    struct Entry {
        Kind kind;
        void* part;
        // The same part seen through another base (a show as a Qor_Show).
        const void* alias;
        uint64_t serial;
        // The show (and rule) the part was made for: only holders of that show
        // are walked, so shows other threads build and release are never touched.
        uint64_t showSerial;
        uint64_t tcaSerial;
    };

    uint64_t pPublish(Qor_ApiObject* object, Kind kind, void* part, const void* show,
                      const void* tca = nullptr, const void* alias = nullptr);
    // The serial of the live part at that address, or 0.
    uint64_t pSerial(const void* part) const;
    const Entry* pEntry(const void* part) const;
    bool pUsable(bool alive);
    void pForget(const Entry& gone);

    // Shows, scenes and rules hold other parts.
    static bool holds(Kind kind) {
        return kind == Kind::Show || kind == Kind::Scene || kind == Kind::Tca;
    }
    void pErase(Qor_ApiObject* object, const Entry& entry);

    mutable std::mutex _mutex;
    uint64_t _nextSerial = 1;
    std::unordered_map<Qor_ApiObject*, Entry> _entries;
    std::unordered_map<const void*, Qor_ApiObject*> _parts;
    // The holders by the serial of the show they were made for: a part let go of is taken out
    // of those alone, not looked for among every part of every show.
    std::unordered_map<uint64_t, std::vector<Qor_ApiObject*>> _holders;
};

namespace Qor_CWrapper {
// Every rule's scene and zone references name a scene or zone of the show;
// otherwise error 181 before anything is written.
bool rulesNameTheirTargets(const Qor_NsaShow& show);
}  // namespace Qor_CWrapper
