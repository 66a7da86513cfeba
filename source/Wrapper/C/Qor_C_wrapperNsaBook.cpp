/*
 * Keeps a registry of the show parts handed out as handles, so that a plain pointer between two
 * parts is not followed after one of them is released. The publish overloads work out which show
 * and rule a part belongs to, and pPublish numbers it, records it, listens for its destruction and
 * asks for the handle. The usable overloads compare the serials recorded then with those now found
 * at the same addresses. When a part is destroyed, onDestroyedObject drops its record and takes it
 * out of the holders of the same show. The maps and the serial counter are shared by all threads
 * and are touched under _mutex. The rule check at the end uses none of this state and reads just
 * the show it is given.
 */
#include "Wrapper/C/Qor_C_wrapperNsaBook.h"

#include <string>
#include <vector>

#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaStep.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTca.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaAction.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionScene.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaCondition.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionNsaState.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"

namespace {

// Every part names its show by the same base address.
const void* showKey(const Qor_Show* show) { return show; }

}  // namespace

// The first call builds the book. Initialising a function-local static runs once even when several
// threads arrive together, so callers need no lock of their own.
Qor_CWrapperNsaBook& Qor_CWrapperNsaBook::get() {
    // Never destroyed: parts may outlive every static.
    static auto* book = new Qor_CWrapperNsaBook;
    return *book;
}

// Records the part first, then attaches the listener, then makes the handle, so a destruction at
// any later point finds an entry to remove. After a failure the object is already deleted and the
// caller must not touch it.
uint64_t Qor_CWrapperNsaBook::pPublish(Qor_ApiObject* object, Kind kind, void* part,
                                       const void* show, const void* tca, const void* alias) {
    Entry entry{kind, part, alias, 0, 0, 0};
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Numbering starts at 1, which leaves 0 free to mean that no live part was found.
        entry.serial = _nextSerial++;
        // A show is not in _parts yet, so it takes its own new serial as its group. For example, a
        // show published first gets serial 1 and group 1, and a scene then made for it gets serial
        // 2 and group 1.
        entry.showSerial = kind == Kind::Show ? entry.serial : pSerial(show);
        entry.tcaSerial = tca ? pSerial(tca) : 0;
        _entries[object] = entry;
        _parts[part] = object;
        // A show's address as a Qor_Show may differ from its address as a Qor_NsaShow, so both
        // lead to the same object.
        if (alias) _parts[alias] = object;
        if (holds(kind)) _holders[entry.showSerial].push_back(object);
    }
    object->addObjectDestroyedListener(this);
    // A part the book cannot watch would leave a dangling pointer in its holders.
    if (!object->hasDestroyedListenerManager()) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // No destruction notice can be counted on here, so the two steps of onDestroyedObject
            // are done by hand, and before the delete, while the holders still point at a living
            // part.
            pErase(object, entry);
            // A rule made through its show is already in the show's list.
            pForget(entry);
        }
        delete object;
        Qor_CWrapper::raise(Qor_Error_Qor_InternalError, std::string(), __LINE__);
        return 0;
    }
    const uint64_t handle = Qor_CWrapper::handleFor(object, true);
    if (handle == 0 || handle == UINT64_MAX) {
        // The listener is attached by now, so this delete cleans the book through
        // onDestroyedObject. That takes _mutex, which is why the lock must not be held here.
        delete object;
        return 0;
    }
    return handle;
}

uint64_t Qor_CWrapperNsaBook::publish(Qor_NsaShow* show) {
    return pPublish(show, Kind::Show, show, nullptr, nullptr, showKey(show));
}
uint64_t Qor_CWrapperNsaBook::publish(Qor_NsaScene* scene) {
    return pPublish(scene, Kind::Scene, scene, showKey(scene->getNsaShow()));
}
uint64_t Qor_CWrapperNsaBook::publish(Qor_NsaZone* zone) {
    return pPublish(zone, Kind::Zone, zone, showKey(zone->getNsaShow()));
}
uint64_t Qor_CWrapperNsaBook::publish(Qor_NsaStep* step) {
    return pPublish(step, Kind::Step, step, showKey(step->getShow()));
}
uint64_t Qor_CWrapperNsaBook::publish(Qor_NsaTca* tca) {
    return pPublish(tca, Kind::Tca, tca, showKey(tca->getOwnerShow()));
}
// A condition reaches its show through its rule, so the rule must still be alive when this is
// called. The same holds for an action.
uint64_t Qor_CWrapperNsaBook::publish(Qor_NsaTcaCondition* condition) {
    const Qor_NsaTca* tca = condition->getOwnerTca();
    return pPublish(condition, Kind::Condition, condition, showKey(tca->getOwnerShow()), tca);
}
uint64_t Qor_CWrapperNsaBook::publish(Qor_NsaTcaAction* action) {
    const Qor_NsaTca* tca = action->getOwnerTca();
    return pPublish(action, Kind::Action, action, showKey(tca->getOwnerShow()), tca);
}

// Looks the address up as a bare key and never reads through it, so the address of a freed part
// may be passed. The caller holds _mutex and must keep it while using the result, which points
// into the map.
const Qor_CWrapperNsaBook::Entry* Qor_CWrapperNsaBook::pEntry(const void* part) const {
    auto found = _parts.find(part);
    if (found == _parts.end()) return nullptr;
    auto entry = _entries.find(found->second);
    return entry == _entries.end() ? nullptr : &entry->second;
}

uint64_t Qor_CWrapperNsaBook::pSerial(const void* part) const {
    const Entry* entry = pEntry(part);
    return entry ? entry->serial : 0;
}

bool Qor_CWrapperNsaBook::pUsable(bool alive) {
    if (!alive) Qor_CWrapper::raise(Qor_Error_MVTR_InvalidHandle, std::string(), __LINE__);
    return alive;
}

// A show refers to no other part here, so an entry at its address is enough.
bool Qor_CWrapperNsaBook::usable(const Qor_NsaShow* show) {
    std::lock_guard<std::mutex> lock(_mutex);
    return pUsable(pEntry(show) != nullptr);
}
bool Qor_CWrapperNsaBook::usable(const Qor_NsaScene* scene) {
    std::lock_guard<std::mutex> lock(_mutex);
    const Entry* entry = pEntry(scene);
    // The scene is read only after its entry is found. Say it was made for show 1, which was
    // released, and show 9 now sits at that address: pSerial gives 9, not 1, and the scene is
    // refused. With nothing at the address it gives 0, which is refused too.
    return pUsable(entry && pSerial(showKey(scene->getNsaShow())) == entry->showSerial);
}
bool Qor_CWrapperNsaBook::usable(const Qor_NsaZone* zone) {
    std::lock_guard<std::mutex> lock(_mutex);
    const Entry* entry = pEntry(zone);
    return pUsable(entry && pSerial(showKey(zone->getNsaShow())) == entry->showSerial);
}
bool Qor_CWrapperNsaBook::usable(const Qor_NsaStep* step) {
    std::lock_guard<std::mutex> lock(_mutex);
    const Entry* entry = pEntry(step);
    // Looked up as the Qor_Show it is stored as: a released show is never cast.
    return pUsable(entry && pSerial(showKey(step->getShow())) == entry->showSerial);
}
bool Qor_CWrapperNsaBook::usable(const Qor_NsaTca* tca) {
    std::lock_guard<std::mutex> lock(_mutex);
    const Entry* entry = pEntry(tca);
    return pUsable(entry && pSerial(showKey(tca->getOwnerShow())) == entry->showSerial);
}
// Checks two links, from condition to rule and from rule to show. A rule with serial 5 replaced at
// the same address by one with serial 12 fails on the first link.
bool Qor_CWrapperNsaBook::usable(const Qor_NsaTcaCondition* condition) {
    std::lock_guard<std::mutex> lock(_mutex);
    const Entry* entry = pEntry(condition);
    const Qor_NsaTca* tca = condition->getOwnerTca();
    // The rule is asked for its show only once it is known to live.
    return pUsable(entry && pSerial(tca) == entry->tcaSerial &&
                   pSerial(showKey(tca->getOwnerShow())) == entry->showSerial);
}
bool Qor_CWrapperNsaBook::usable(const Qor_NsaTcaAction* action) {
    std::lock_guard<std::mutex> lock(_mutex);
    const Entry* entry = pEntry(action);
    const Qor_NsaTca* tca = action->getOwnerTca();
    return pUsable(entry && pSerial(tca) == entry->tcaSerial &&
                   pSerial(showKey(tca->getOwnerShow())) == entry->showSerial);
}

void Qor_CWrapperNsaBook::onDestroyedObject(Qor_ApiObject* object) {
    std::lock_guard<std::mutex> lock(_mutex);
    auto found = _entries.find(object);
    if (found == _entries.end()) return;
    // Copied, because pErase removes the map element this would otherwise refer to.
    const Entry gone = found->second;
    // Erasing comes first so that the walk in pForget does not visit the object being destroyed.
    // The lock is held through both steps, so nothing called on a holder may destroy a published
    // part: its notice would wait for the same mutex.
    pErase(object, gone);
    pForget(gone);
}

// The entry must not be a reference into _entries, since the first line would end its life while
// the later ones still read it.
void Qor_CWrapperNsaBook::pErase(Qor_ApiObject* object, const Entry& entry) {
    _entries.erase(object);
    _parts.erase(entry.part);
    if (entry.alias) _parts.erase(entry.alias);
    if (!holds(entry.kind)) return;
    const auto holders = _holders.find(entry.showSerial);
    if (holders == _holders.end()) return;
    std::erase(holders->second, object);
    // The list goes with its last holder. Until then it outlives the show, because scenes and
    // rules may be released later.
    if (holders->second.empty()) _holders.erase(holders);
}

// Only pointers are compared with the part that goes: every holder walked is alive.
void Qor_CWrapperNsaBook::pForget(const Entry& gone) {
    // A released show matches no branch below. Its parts keep their pointer to it, and the usable
    // overloads refuse them from then on.
    const auto holders = _holders.find(gone.showSerial);
    if (holders == _holders.end()) return;
    for (Qor_ApiObject* object : holders->second) {
        const auto found = _entries.find(object);
        if (found == _entries.end()) continue;
        const Entry& entry = found->second;
        if (entry.kind == Kind::Show) {
            auto* show = static_cast<Qor_NsaShow*>(entry.part);
            if (gone.kind == Kind::Scene) show->removeScene(static_cast<Qor_NsaScene*>(gone.part));
            if (gone.kind == Kind::Zone) {
                const auto* zone = static_cast<Qor_NsaZone*>(gone.part);
                // A zone can stand in the list more than once, and each removal shifts the rest,
                // so its position is asked for again until none is left.
                for (uint32_t at = show->getIndexOfZone(zone); at != 0xFFFFFFFFu;
                     at = show->getIndexOfZone(zone))
                    show->removeZone(at);
            }
            // Walked from the end, so a removal moves only positions already visited.
            if (gone.kind == Kind::Tca)
                for (unsigned i = show->getTcaCount(); i-- > 0;)
                    if (show->getTca(i) == gone.part) show->removeTca(i);
        } else if (entry.kind == Kind::Scene) {
            auto* scene = static_cast<Qor_NsaScene*>(entry.part);
            if (gone.kind == Kind::Step) {
                // Positions are gathered before anything is removed, as removing steps inside the
                // loop would disturb the iterators. A step at 1 and 3 gives {1, 3}; removing 3
                // first leaves position 1 correct.
                std::vector<size_t> at;
                size_t i = 0;
                for (auto it = scene->begin(); it != scene->end(); ++it, ++i)
                    if (*it == gone.part) at.push_back(i);
                for (auto index = at.rbegin(); index != at.rend(); ++index)
                    scene->removeStep(*index);
            }
            // A scene of a released show is refused anyway and cannot ask its show.
            if (gone.kind == Kind::Zone && scene->getAffectedZone() == gone.part &&
                pSerial(showKey(scene->getNsaShow())) == entry.showSerial)
                scene->setAffectedZone(nullptr);
        } else if (entry.kind == Kind::Tca && entry.serial == gone.tcaSerial) {
            // Asking the one rule is enough, because refuseOtherRule keeps a condition or action
            // out of the others.
            auto* tca = static_cast<Qor_NsaTca*>(entry.part);
            if (gone.kind == Kind::Condition)
                tca->forget(static_cast<Qor_NsaTcaCondition*>(gone.part));
            if (gone.kind == Kind::Action) tca->forget(static_cast<Qor_NsaTcaAction*>(gone.part));
        }
    }
}

namespace {

// An index that is not a constant has no fixed position to look up, so it is accepted whatever was
// found.
bool names(const Qor_NsaTcaVariable& index, bool found) { return !index.isConstant() || found; }

// A template because conditions and actions are separate types. A null entry fails each cast and
// counts as naming its target, so a rule with no trigger passes.
template <typename Entry>
bool entryNamesTarget(const Qor_NsaShow& show, const Entry* entry) {
    if (const auto* state = dynamic_cast<const Qor_NsaTcaConditionNsaStateScene*>(entry))
        return names(state->getSceneIndex(), show.getScene(state->getSceneIndex().getValue()));
    if (const auto* zone = dynamic_cast<const Qor_NsaTcaConditionNsaStateIsPlayingInZone*>(entry))
        return names(zone->getZoneIndex(), show.getZone(zone->getZoneIndex().getValue()));
    if (const auto* scene = dynamic_cast<const Qor_NsaTcaActionScene*>(entry))
        return names(scene->getSceneIndex(), show.getScene(scene->getSceneIndex().getValue()));
    return true;
}

}  // namespace

// Goes through trigger, conditions and actions, and stops at the first entry without a target, so
// one call reports one error even when several rules are wrong.
bool Qor_CWrapper::rulesNameTheirTargets(const Qor_NsaShow& show) {
    for (unsigned r = 0; r < show.getTcaCount(); ++r) {
        const Qor_NsaTca* tca = show.getTca(r);
        if (!tca) continue;
        bool named = entryNamesTarget(show, tca->getTrigger());
        for (uint32_t i = 0; named && i < tca->getConditionsCount(); ++i)
            named = entryNamesTarget(show, tca->getCondition(i));
        for (uint32_t i = 0; named && i < tca->getActionsCount(); ++i)
            named = entryNamesTarget(show, tca->getAction(i));
        if (!named) {
            Qor_Object::setErrorD(Qor_Error_Qor_InvalidShow,
                                  "A rule names a scene or zone the show does not hold", true,
                                  kSourcePath, __LINE__);
            return false;
        }
    }
    return true;
}
