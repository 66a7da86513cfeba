// The context's save of the rows one piece of work changed, apart from an open edit's.
#include <algorithm>

#include "Store/ObjectContextKept.h"
#include "Store/ObjectContextOwn.h"

namespace Plendra {

namespace {

template <class List, class Keep>
List takeOut(List& from, Keep keep) {
    List taken;
    auto split = std::stable_partition(from.begin(), from.end(),
                                       [&](const auto& item) { return !keep(item); });
    taken.assign(split, from.end());
    from.erase(split, from.end());
    return taken;
}

}  // namespace

ObjectContext::OwnRows::OwnRows(ObjectContext* context) : m_context(context) {
    if (context && context->m_ownDepth++ == 0) context->m_own = std::make_unique<Own>();
}

ObjectContext::OwnRows::~OwnRows() {
    if (m_context && --m_context->m_ownDepth == 0) m_context->m_own.reset();
}

void ObjectContext::OwnRows::claim(StoreObject& row,
                                   std::initializer_list<const char*> attributes) {
    if (!m_context) return;
    m_context->noteOwnChange(&row);
    for (const char* name : attributes)
        if (const long i = row.entity().attributeIndex(name); i >= 0)
            m_context->m_own->claimed.insert({&row, size_t(i)});
}

// Called before the object changes: a row changed before this work is kept as it was, so
// what this work changed in it can be told apart.
void ObjectContext::noteOwnChange(StoreObject* o) {
    if (!m_own || !m_own->touched.insert(o).second || !o->m_snapshot) return;
    Own::Before before{o->m_values, {}};
    for (const auto& slot : o->m_slots)
        before.toOnes.push_back({slot.one, slot.oneId, slot.oneResolved});
    m_own->before.emplace(o, std::move(before));
}

bool ObjectContext::saveOwn(std::string* error) {
    Own& own = *m_own;
    // A row made before this work belongs to the edit that made it, and so do its links.
    auto madeBefore = [&](const StoreObject* o) {
        return o->m_state == StoreObject::State::Inserted && !own.inserted.count(o);
    };
    const auto allInserted = m_inserted, allUpdated = m_updated, allDeleted = m_deleted;
    const auto allLinks = m_linkChanges;
    auto inserted = takeOut(m_inserted, [&](StoreObject* o) { return own.inserted.count(o); });
    auto updated = takeOut(m_updated, [&](StoreObject* o) {
        return o->m_state == StoreObject::State::Committed && own.touched.count(o);
    });
    auto deleted = takeOut(m_deleted, [&](StoreObject* o) { return own.touched.count(o); });
    // A row the edit moved away from one this work deletes still names it in the file, and the
    // file's cascade would take it along: it is written as stored, without that name.
    std::set<std::pair<size_t, int64_t>> gone;
    for (const auto* o : deleted) gone.insert({o->m_entityIndex, o->m_id});
    auto named = [](const auto& slot) {
        return slot.oneResolved ? (slot.one ? slot.one->m_id : 0) : slot.oneId;
    };
    auto namesGone = [&](const StoreObject* o, size_t i) {
        const int64_t stored = named(o->m_snapshot->toOnes[i]);
        const size_t target = o->entity().relationships[i].target;
        return stored && gone.count({target, stored}) && named(o->m_slots[i]) != stored;
    };
    auto movedAway = takeOut(m_updated, [&](StoreObject* o) {
        if (o->m_state != StoreObject::State::Committed || !o->m_snapshot || own.touched.count(o))
            return false;
        for (size_t i = 0; i < o->m_slots.size(); ++i)
            if (namesGone(o, i)) return true;
        return false;
    });
    std::set<std::pair<StoreObject*, size_t>> links;
    for (auto it = m_linkChanges.begin(); it != m_linkChanges.end();)
        if (own.links.count(*it) && !madeBefore(it->first)) {
            links.insert(*it);
            it = m_linkChanges.erase(it);
        } else {
            ++it;
        }
    // Rows changed by the edit too are written as stored, with this work's changes only.
    struct Mixed {
        StoreObject* object;
        std::vector<StoreValue> values;
        std::vector<Own::ToOne> toOnes;
    };
    std::vector<Mixed> mixed;
    for (auto* o : updated) {
        auto b = own.before.find(o);
        if (b == own.before.end() || !o->m_snapshot) continue;
        Mixed m{o, o->m_values, {}};
        for (size_t i = 0; i < o->m_values.size(); ++i)
            if (o->m_values[i] == b->second.values[i] && !own.claimed.count({o, i}))
                o->m_values[i] = o->m_snapshot->values[i];
        for (size_t i = 0; i < o->m_slots.size(); ++i) {
            auto& slot = o->m_slots[i];
            m.toOnes.push_back({slot.one, slot.oneId, slot.oneResolved});
            if (m.toOnes.back() != b->second.toOnes[i]) continue;
            const auto& stored = o->m_snapshot->toOnes[i];
            slot.one = stored.one;
            slot.oneId = stored.oneId;
            slot.oneResolved = stored.oneResolved;
        }
        mixed.push_back(std::move(m));
    }
    for (auto* o : movedAway) {
        Mixed m{o, o->m_values, {}};
        o->m_values = o->m_snapshot->values;
        for (size_t i = 0; i < o->m_slots.size(); ++i) {
            auto& slot = o->m_slots[i];
            m.toOnes.push_back({slot.one, slot.oneId, slot.oneResolved});
            const bool away = namesGone(o, i);
            const auto& stored = o->m_snapshot->toOnes[i];
            slot.one = away ? nullptr : stored.one;
            slot.oneId = away ? 0 : stored.oneId;
            slot.oneResolved = away || stored.oneResolved;
        }
        mixed.push_back(std::move(m));
        updated.push_back(o);
    }
    std::swap(inserted, m_inserted);
    std::swap(updated, m_updated);
    std::swap(deleted, m_deleted);
    std::swap(links, m_linkChanges);
    const bool any = hasChanges();
    bool ok = !any || m_db.exec("BEGIN IMMEDIATE");
    if (any && ok) ok = writeChanges(false) && m_db.exec("COMMIT");
    std::swap(inserted, m_inserted);
    std::swap(updated, m_updated);
    std::swap(deleted, m_deleted);
    std::swap(links, m_linkChanges);
    // The file holds the mixed rows as written now; the edit's values stay pending over them.
    for (auto& m : mixed) {
        StoreObject* o = m.object;
        if (ok) {
            o->m_snapshot->values = o->m_values;
            for (size_t i = 0; i < o->m_slots.size(); ++i) {
                auto& stored = o->m_snapshot->toOnes[i];
                stored.one = o->m_slots[i].one;
                stored.oneId = o->m_slots[i].oneId;
                stored.oneResolved = o->m_slots[i].oneResolved;
            }
        }
        o->m_values = std::move(m.values);
        for (size_t i = 0; i < o->m_slots.size(); ++i) {
            o->m_slots[i].one = m.toOnes[i].one;
            o->m_slots[i].oneId = m.toOnes[i].oneId;
            o->m_slots[i].oneResolved = m.toOnes[i].oneResolved;
        }
    }
    auto isMixed = [&](const StoreObject* o) {
        return std::any_of(mixed.begin(), mixed.end(),
                           [o](const Mixed& m) { return m.object == o; });
    };
    if (!ok) {
        // Everything stays pending, as it was; no failed save is kept for a rollback to keep,
        // which would keep the open edit past its cancel.
        std::string why = m_db.error();
        m_db.exec("ROLLBACK");
        fail(why);
        if (error) *error = why;
        m_inserted = allInserted;
        m_updated = allUpdated;
        m_deleted = allDeleted;
        m_linkChanges = allLinks;
        return false;
    }
    if (any) m_emptyFile = false;
    for (auto* o : inserted)
        if (o->m_state == StoreObject::State::Inserted) o->m_state = StoreObject::State::Committed;
    // An ordered set holding a row the edit made, not written now, has its places written
    // again with that row's.
    for (const auto& link : links) {
        const auto& rel = link.first->entity().relationships[link.second];
        if (rel.hasLinkTable || !rel.ordered) continue;
        const auto& members = link.first->m_slots[link.second].many;
        if (std::any_of(members.begin(), members.end(), [](const StoreObject* m) {
                return m->m_state == StoreObject::State::Inserted;
            }))
            m_linkChanges.insert(link);
    }
    for (auto* o : updated)
        if (isMixed(o))
            m_updated.push_back(o);
        else
            o->m_snapshot.reset();
    for (auto* o : deleted) {
        o->m_snapshot.reset();
        o->m_state = StoreObject::State::Gone;
        drop(o);
    }
    // A failed save's state a rollback goes back to no longer holds what is stored now.
    if (m_kept) {
        auto written = [&](const StoreObject* o) {
            return !isMixed(o) && (std::count(inserted.begin(), inserted.end(), o) ||
                                   std::count(updated.begin(), updated.end(), o) ||
                                   std::count(deleted.begin(), deleted.end(), o));
        };
        std::erase_if(m_kept->objects, [&](const Kept::Object& k) { return written(k.object); });
        std::erase_if(m_kept->inserted, written);
        std::erase_if(m_kept->updated, written);
        std::erase_if(m_kept->deleted, written);
        for (const auto& link : links) m_kept->linkChanges.erase(link);
    }
    return true;
}

}  // namespace Plendra
