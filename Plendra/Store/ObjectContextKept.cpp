// The context's keeping of a failed save's changes across a rollback.
#include "Store/ObjectContextKept.h"

#include <unordered_map>

namespace Plendra {

// Every object in memory that differs from the file, or whose sets were read, as it is now.
void ObjectContext::keepFailedSave() {
    auto kept = std::make_unique<Kept>();
    for (const auto& map : m_objects)
        for (const auto& [id, o] : map) {
            // Only the fact that a snapshot exists is kept, not its values: the object holds on to
            // its own snapshot, and a rollback leaves that in place when the flag is set.
            Kept::Object k{o.get(), o->m_state, o->m_snapshot != nullptr, o->m_values, {}};
            bool readSets = false;
            const auto& relationships = o->entity().relationships;
            k.slots.reserve(o->m_slots.size());
            for (size_t r = 0; r < o->m_slots.size(); ++r) {
                const auto& s = o->m_slots[r];
                k.slots.push_back({s.one, s.oneId, s.oneResolved, s.manyLoaded, s.many});
                readSets = readSets || (relationships[r].toMany && s.manyLoaded);
            }
            // An unchanged stored object still counts if one of its sets was read. A rollback
            // empties the sets of objects not kept and reads them again from the file, which knows
            // nothing of links still unsaved.
            if (o->m_state != StoreObject::State::Committed || k.changed || readSets)
                kept->objects.push_back(std::move(k));
        }
    kept->inserted = m_inserted;
    kept->updated = m_updated;
    kept->deleted = m_deleted;
    kept->linkChanges = m_linkChanges;
    m_kept = std::move(kept);
}

// Ownership moves to m_dropped, so plain pointers to the object stay valid while lookups by id no
// longer find it. The state is the caller's to set; an object not in the map is left alone.
void ObjectContext::drop(StoreObject* o) {
    auto& map = m_objects[o->m_entityIndex];
    auto it = map.find(o->m_id);
    if (it == map.end()) return;
    m_dropped.push_back(std::move(it->second));
    map.erase(it);
}

// Back to the failed save's state: what came since goes, what it held comes back.
void ObjectContext::rollbackToKept() {
    std::unordered_map<const StoreObject*, const Kept::Object*> kept;
    for (const auto& k : m_kept->objects) kept.emplace(k.object, &k);
    auto isKept = [&](const StoreObject* o) { return kept.count(o) != 0; };
    for (auto* o : m_inserted)
        if (!isKept(o)) {
            // Gone must be set, as the pass over m_dropped below empties links by that state.
            o->m_state = StoreObject::State::Gone;
            drop(o);
        }
    for (auto* o : m_deleted)
        if (!isKept(o)) o->m_state = StoreObject::State::Committed;
    for (auto* o : m_updated)
        if (!isKept(o)) revertToSnapshot(o);
    // Sets of the others come back from the file on their next touch.
    for (auto& map : m_objects)
        for (auto& [id, o] : map) {
            if (isKept(o.get())) continue;
            const auto& e = o->entity();
            for (size_t r = 0; r < e.relationships.size(); ++r) {
                if (!e.relationships[r].toMany) continue;
                // Emptied because the set may list objects dropped above.
                o->m_slots[r].clearMany();
                o->m_slots[r].manyLoaded = false;
            }
        }
    for (const auto& k : m_kept->objects) {
        StoreObject* o = k.object;
        o->m_state = k.state;
        o->m_values = k.values;
        // An object first changed after the failed save gets its values back here, so its snapshot
        // has to go with the change. One already changed by then keeps it as the record of what
        // the file holds.
        if (!k.changed) o->m_snapshot.reset();
        for (size_t i = 0; i < o->m_slots.size(); ++i) {
            auto& slot = o->m_slots[i];
            const auto& was = k.slots[i];
            slot.one = was.one;
            slot.oneId = was.oneId;
            slot.oneResolved = was.oneResolved;
            slot.clearMany();
            slot.many = was.many;
            slot.manyLoaded = was.manyLoaded;
        }
    }
    for (auto& o : m_dropped) {
        if (o->m_state != StoreObject::State::Gone || isKept(o.get())) continue;
        for (auto& slot : o->m_slots) slot = {};
    }
    // Copied rather than moved, so m_kept stays whole for another rollback.
    m_inserted = m_kept->inserted;
    m_updated = m_kept->updated;
    m_deleted = m_kept->deleted;
    m_linkChanges = m_kept->linkChanges;
}

}  // namespace Plendra
