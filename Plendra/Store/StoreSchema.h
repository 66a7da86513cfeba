#pragma once

#include <string>
#include <vector>

#include "Store/EntityDescription.h"

namespace Plendra {

// The columns of an entity's table after its id: its attributes, then one
// column per to-one relationship (named after it), then the place of the
// object in an ordered to-many relationship of another entity.
struct StoreColumn {
    enum class Role { Attribute, ToOne, Order };
    std::string name;
    Role role;
    size_t index;  // attribute or relationship index; for Order the owner's relationship
    size_t ownerEntity = 0;
};

const std::vector<StoreColumn>& storeColumns(const EntityDescription& entity);

// The SQL that makes the current version's tables and indexes.
std::vector<std::string> storeSchemaStatements();

// The same statements apart: the tables, and the indexes a bulk insert can
// build after its rows.
struct StoreTableStatement {
    std::string name;
    std::string sql;
};
struct StoreIndex {
    std::string table;
    std::string name;
    std::string sql;
};
const std::vector<StoreTableStatement>& storeTableStatements();
const std::vector<StoreIndex>& storeIndexes();

// Link tables: the owning end's object and the member.
inline constexpr const char* kLinkOwner = "owner";
inline constexpr const char* kLinkMember = "member";

constexpr int kStoreVersion = 1;

}  // namespace Plendra
