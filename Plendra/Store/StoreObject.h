#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "Store/EntityDescription.h"
#include "Store/StoreValue.h"

namespace Plendra {

class ObjectContext;

// One stored object. Attributes and relationships live here, typed by the
// entity classes' accessors; the context loads, tracks and saves them. Objects
// compare by identity. An object made outside a context (detached) works in
// memory only.
class StoreObject {
public:
    virtual ~StoreObject();
    StoreObject(const StoreObject&) = delete;
    StoreObject& operator=(const StoreObject&) = delete;

    const EntityDescription& entity() const;
    ObjectContext* context() const { return m_context; }
    int64_t objectID() const { return m_id; }

    bool isInserted() const { return m_state == State::Inserted; }
    bool isDeleted() const { return m_state == State::Deleted || m_state == State::Gone; }
    bool hasChanges() const { return m_state == State::Inserted || m_snapshot != nullptr; }

    // Attribute access by index and by name (the generic copy uses names).
    const StoreValue& value(size_t attribute) const { return m_values[attribute]; }
    void setValue(size_t attribute, StoreValue value);
    const StoreValue* valueForKey(const std::string& name) const;
    bool setValueForKey(const std::string& name, StoreValue value);

    // Relationship access by index; the other end of an inverse follows.
    StoreObject* toOne(size_t relationship) const;
    void setToOne(size_t relationship, StoreObject* object);
    const std::vector<StoreObject*>& toMany(size_t relationship) const;
    void addToMany(size_t relationship, StoreObject* object);
    void removeFromMany(size_t relationship, StoreObject* object);
    // Ordered relationships: removes the member at the index, if any.
    void removeFromManyAt(size_t relationship, size_t index);

protected:
    explicit StoreObject(size_t entityIndex);

private:
    friend class ObjectContext;
    enum class State { Detached, Inserted, Committed, Deleted, Gone };

    struct Slot {
        StoreObject* one = nullptr;
        int64_t oneId = 0;  // stored id of a to-one not resolved yet
        std::vector<StoreObject*> many;
        // The same, for look-ups in large sets only; none until one is asked
        // of more than a few members, then kept whole.
        mutable std::unique_ptr<std::unordered_set<const StoreObject*>> members;
        bool oneResolved = true;
        bool manyLoaded = true;
        bool loading = false;  // its members are being read

        bool contains(const StoreObject* object) const;
        void add(StoreObject* object);
        bool remove(const StoreObject* object);
        void clearMany();
    };
    struct Snapshot {
        std::vector<StoreValue> values;
        std::vector<Slot> toOnes;  // to-one parts only (not "slots", a Qt keyword)
    };

    void willChange();
    void ensureMany(size_t relationship) const;
    bool rawContains(size_t relationship, const StoreObject* object) const;
    void rawAdd(size_t relationship, StoreObject* object);
    void rawRemove(size_t relationship, const StoreObject* object);
    void linkChanged(size_t relationship);

    size_t m_entityIndex;
    ObjectContext* m_context = nullptr;
    int64_t m_id = 0;
    State m_state = State::Detached;
    std::vector<StoreValue> m_values;
    mutable std::vector<Slot> m_slots;
    std::unique_ptr<Snapshot> m_snapshot;
};

}  // namespace Plendra
