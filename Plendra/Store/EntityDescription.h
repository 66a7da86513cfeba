#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Store/StoreValue.h"

namespace Plendra {

class StoreObject;

struct AttributeDescription {
    std::string name;
    AttributeKind kind;
};

enum class DeleteRule { Nullify, Cascade };

struct RelationshipDescription {
    std::string name;
    std::string targetName;
    std::string inverseName;  // empty: no inverse
    bool toMany = false;
    bool ordered = false;
    DeleteRule deleteRule = DeleteRule::Nullify;

    // Resolved once the whole schema is built.
    size_t target = 0;  // entity index
    long inverse = -1;  // relationship index in the target, -1 without one

    // A to-many relationship whose inverse is not to-one keeps a link table.
    bool hasLinkTable = false;
    bool ownsLinkTable = false;  // this end names the table and its columns
    std::string linkTable;
};

// One entity of the store, as the schema table gives it.
struct EntityDescription {
    std::string className;
    std::string name;  // also the SQL table
    size_t index = 0;
    std::vector<AttributeDescription> attributes;
    std::vector<RelationshipDescription> relationships;
    std::unique_ptr<StoreObject> (*make)() = nullptr;

    long attributeIndex(const std::string& attributeName) const;
    long relationshipIndex(const std::string& relationshipName) const;
};

// The store's entities, in the schema table's order.
const std::vector<EntityDescription>& storeSchema();
const EntityDescription* entityNamed(const std::string& name);

}  // namespace Plendra
