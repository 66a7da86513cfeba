#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "Store/ObjectContext.h"

namespace Plendra {

// The objects and the lists of changes as a failed save found them. The user is told those
// changes are kept for the next save, so a rollback goes back to here, not to the file.
struct ObjectContext::Kept {
    struct Slot {
        StoreObject* one = nullptr;
        int64_t oneId = 0;
        bool oneResolved = true;
        bool manyLoaded = true;
        std::vector<StoreObject*> many;
    };
    struct Object {
        StoreObject* object = nullptr;
        StoreObject::State state = StoreObject::State::Committed;
        bool changed = false;  // had a snapshot of its stored values
        std::vector<StoreValue> values;
        std::vector<Slot> slots;
    };
    std::vector<Object> objects;
    std::vector<StoreObject*> inserted, updated, deleted;
    std::set<std::pair<StoreObject*, size_t>> linkChanges;
};

}  // namespace Plendra
