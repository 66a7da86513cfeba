#pragma once

#include <cstdint>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Store/ObjectContext.h"

namespace Plendra {

// The changes made while an OwnRows lives, apart from those pending before it.
struct ObjectContext::Own {
    struct ToOne {
        StoreObject* one = nullptr;
        int64_t oneId = 0;
        bool oneResolved = true;
        bool operator==(const ToOne&) const = default;
    };
    // A row changed before too, as it was when first changed here.
    struct Before {
        std::vector<StoreValue> values;
        std::vector<ToOne> toOnes;
    };
    std::unordered_set<const StoreObject*> touched;
    std::unordered_set<const StoreObject*> inserted;
    std::unordered_map<const StoreObject*, Before> before;
    std::set<std::pair<StoreObject*, size_t>> links;
    std::set<std::pair<const StoreObject*, size_t>> claimed;  // values taken whatever they were
};

}  // namespace Plendra
