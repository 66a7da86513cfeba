/*
 * Builds the runtime description of the entities from the schema table and derives the store's SQL
 * from it. storeSchema() comes first, the columns are worked out from it, and the table and index
 * statements from both. Each result is built on first use and never freed, so the references stay
 * valid until the process ends. Table row order carries through every stage, and
 * storeSchemaStatements() depends on that.
 */
#include "Store/StoreSchema.h"

#include <cstdlib>
#include <map>

#include "Store/SqliteStatement.h"
#include "Store/StoreEntities.h"
#include "Store/StoreObject.h"

namespace Plendra {
namespace {

// Works in three passes, because a relationship may name an entity further down the table: rows
// are copied with names only, then names become indexes, then link tables are decided from the
// resolved inverses.
std::vector<EntityDescription> buildSchema() {
    std::vector<EntityDescription> entities;
    auto relation = [](const char* name, const char* target, const char* inverse, bool toMany,
                       bool ordered, DeleteRule rule) {
        RelationshipDescription r;
        r.name = name;
        r.targetName = target;
        // The table writes _ for no inverse; the empty name makes the second pass skip it.
        r.inverseName = std::string(inverse) == "_" ? "" : inverse;
        r.toMany = toMany;
        r.ordered = ordered;
        r.deleteRule = rule;
        return r;
    };
// The accessor's name is also the column's name in the store, so renaming a row renames its
// column.
#define PLENDRA_ADD_A(name, setter, Kind) e.attributes.push_back({#name, AttributeKind::Kind});
#define PLENDRA_ADD_ONE(name, setter, Target, inverse, rule) \
    e.relationships.push_back(relation(#name, #Target, #inverse, false, false, DeleteRule::rule));
// The order word is compared as text, so only Ordered makes the relationship ordered. The accessor
// names after it are swallowed by the variadic part.
#define PLENDRA_ADD_MANY(name, Target, inverse, rule, order, ...)      \
    e.relationships.push_back(relation(#name, #Target, #inverse, true, \
                                       std::string(#order) == "Ordered", DeleteRule::rule));
// The index is taken after emplace_back, so the first entity gets 1 - 1 = 0, its own place in the
// vector. The reference e holds for the block because no other entity is added in it.
#define PLENDRA_ADD_ENTITY(C, N)                                             \
    {                                                                        \
        auto& e = entities.emplace_back();                                   \
        e.className = #C;                                                    \
        e.name = N;                                                          \
        e.index = entities.size() - 1;                                       \
        e.make = [] { return std::unique_ptr<StoreObject>(new C()); };       \
        PLENDRA_SCHEMA_##C(PLENDRA_ADD_A, PLENDRA_ADD_ONE, PLENDRA_ADD_MANY) \
    }
    PLENDRA_SCHEMA_ENTITIES(PLENDRA_ADD_ENTITY)
#undef PLENDRA_ADD_ENTITY
#undef PLENDRA_ADD_A
#undef PLENDRA_ADD_ONE
#undef PLENDRA_ADD_MANY

    std::map<std::string, size_t> byClass;
    for (auto& e : entities) byClass[e.className] = e.index;
    for (auto& e : entities) {
        for (auto& r : e.relationships) {
            auto target = byClass.find(r.targetName);
            if (target == byClass.end()) std::abort();  // a typo in the schema table
            r.target = target->second;
            if (!r.inverseName.empty()) {
                r.inverse = entities[r.target].relationshipIndex(r.inverseName);
                // A misspelt inverse stops the program when the schema is first built.
                if (r.inverse < 0) std::abort();
            }
        }
    }
    for (auto& e : entities) {
        for (size_t i = 0; i < e.relationships.size(); ++i) {
            auto& r = e.relationships[i];
            if (!r.toMany) continue;
            // A to-many with a to-one inverse needs no link table, as the inverse's column stores
            // the link. One with no inverse, or with a to-many inverse, goes on to get one.
            const RelationshipDescription* inv =
                r.inverse >= 0 ? &entities[r.target].relationships[size_t(r.inverse)] : nullptr;
            if (inv && !inv->toMany) continue;
            r.hasLinkTable = true;
            // Of two to-many ends, the one met first in the table names the link.
            r.ownsLinkTable =
                !inv || e.index < r.target || (e.index == r.target && i < size_t(r.inverse));
            // Both ends arrive at one name. If A at index 0 has x and B at index 1 has y, each the
            // other's inverse, A owns the link and both say A_x.
            r.linkTable =
                r.ownsLinkTable ? e.name + "_" + r.name : entities[r.target].name + "_" + inv->name;
        }
    }
    return entities;
}

// The tables are STRICT, so each text must be a type name SQLite accepts there.
std::string sqlType(AttributeKind kind) {
    switch (kind) {
        case AttributeKind::Int16:
        case AttributeKind::Int32:
        case AttributeKind::Int64:
        case AttributeKind::Bool:
        case AttributeKind::OptionalInt:
            return "INTEGER";
        case AttributeKind::Float:
        case AttributeKind::Double:
        case AttributeKind::Decimal:
        case AttributeKind::Date:
            return "REAL";
        case AttributeKind::String:
            return "TEXT";
        case AttributeKind::Binary:
            return "BLOB";
    }
    return "ANY";
}

// True for the kinds that must have a value. Date and OptionalInt are numbers in SQL too, but may
// be null.
bool isScalar(AttributeKind kind) {
    return kind != AttributeKind::String && kind != AttributeKind::Date &&
           kind != AttributeKind::Binary && kind != AttributeKind::OptionalInt;
}

// The type and range a column's values keep.
std::string valueCheck(const std::string& c, AttributeKind kind) {
    // The name goes into the expression as given, so callers pass it quoted. Null fails the
    // integer kinds, since typeof then gives 'null'; 32767 passes as Int16 and 32768 does not.
    switch (kind) {
        case AttributeKind::Int16:
            return "(typeof(" + c + ")='integer' AND " + c + " BETWEEN -32768 AND 32767)";
        case AttributeKind::Int32:
            return "(typeof(" + c + ")='integer' AND " + c + " BETWEEN -2147483648 AND 2147483647)";
        case AttributeKind::Int64:
            return "typeof(" + c + ")='integer'";
        case AttributeKind::Bool:
            return "(typeof(" + c + ")='integer' AND " + c + " IN (0,1))";
        case AttributeKind::OptionalInt:
            return "typeof(" + c + ") IN ('null','integer')";
        case AttributeKind::Float:
        case AttributeKind::Double:
        case AttributeKind::Decimal:
            return "typeof(" + c + ") IN ('real','integer')";
        case AttributeKind::Date:
            return "typeof(" + c + ") IN ('null','real','integer')";
        case AttributeKind::String:
            return "typeof(" + c + ") IN ('null','text')";
        case AttributeKind::Binary:
            return "typeof(" + c + ") IN ('null','blob')";
    }
    return "0";
}

// An entity's columns come in three runs: attributes, to-ones, then the order columns that other
// descriptions or its own add to it. The role tells which list the index i belongs to.
std::vector<std::vector<StoreColumn>> buildColumns() {
    const auto& schema = storeSchema();
    std::vector<std::vector<StoreColumn>> all(schema.size());
    for (const auto& e : schema) {
        auto& cols = all[e.index];
        for (size_t i = 0; i < e.attributes.size(); ++i)
            cols.push_back({e.attributes[i].name, StoreColumn::Role::Attribute, i});
        for (size_t i = 0; i < e.relationships.size(); ++i)
            if (!e.relationships[i].toMany)
                cols.push_back({e.relationships[i].name, StoreColumn::Role::ToOne, i});
    }
    // A separate loop, because an order column belongs to the target: added in the first loop, it
    // could land before the target's own columns. An ordered relationship parts from A to B gives
    // B a column partsOrder, and e.index records that i counts A's relationships.
    for (const auto& e : schema)
        for (size_t i = 0; i < e.relationships.size(); ++i)
            if (e.relationships[i].ordered)
                all[e.relationships[i].target].push_back(
                    {e.relationships[i].name + "Order", StoreColumn::Role::Order, i, e.index});
    return all;
}

}  // namespace

long EntityDescription::attributeIndex(const std::string& attributeName) const {
    for (size_t i = 0; i < attributes.size(); ++i)
        if (attributes[i].name == attributeName) return long(i);
    // Callers test the sign before casting the result to size_t.
    return -1;
}

long EntityDescription::relationshipIndex(const std::string& relationshipName) const {
    for (size_t i = 0; i < relationships.size(); ++i)
        if (relationships[i].name == relationshipName) return long(i);
    return -1;
}

const std::vector<EntityDescription>& storeSchema() {
    // Initialised once, even if several threads arrive together. buildSchema() must not call
    // storeSchema(), which would enter this initialisation again.
    static const auto* schema = new std::vector<EntityDescription>(buildSchema());
    return *schema;
}

// Compares the stored name, not the class name; null when there is none.
const EntityDescription* entityNamed(const std::string& name) {
    for (const auto& e : storeSchema())
        if (e.name == name) return &e;
    return nullptr;
}

const std::vector<StoreColumn>& storeColumns(const EntityDescription& entity) {
    static const auto* columns = new std::vector<std::vector<StoreColumn>>(buildColumns());
    // The entity must be one from storeSchema(), as its index is used unchecked.
    return (*columns)[entity.index];
}

// Each table, then the indexes of its to-one columns; the link tables, each
// followed by the index of its members.
std::vector<std::string> storeSchemaStatements() {
    std::vector<std::string> sql;
    const auto& indexes = storeIndexes();
    // One walk over both lists, which works because storeIndexes() follows the table order of
    // storeTableStatements(). A table without indexes leaves the iterator where it is; an index
    // out of order would end the matching and drop itself and all after it.
    auto index = indexes.begin();
    for (const auto& table : storeTableStatements()) {
        sql.push_back(table.sql);
        for (; index != indexes.end() && index->table == table.name; ++index)
            sql.push_back(index->sql);
    }
    return sql;
}

const std::vector<StoreTableStatement>& storeTableStatements() {
    static const auto* tables = new std::vector<StoreTableStatement>([] {
        const auto& schema = storeSchema();
        std::vector<StoreTableStatement> out;
        for (const auto& e : schema) {
            std::string t = "CREATE TABLE " + sqlName(e.name) + " (id INTEGER PRIMARY KEY";
            for (const auto& c : storeColumns(e)) {
                std::string n = sqlName(c.name);
                if (c.role == StoreColumn::Role::Attribute) {
                    AttributeKind kind = e.attributes[c.index].kind;
                    t += ", " + n + " " + sqlType(kind);
                    if (isScalar(kind)) t += " NOT NULL DEFAULT 0";
                    // These kinds allow fewer values than an INTEGER column, so they get a CHECK;
                    // an Int64 fills the column's whole range.
                    if (kind == AttributeKind::Int16 || kind == AttributeKind::Int32 ||
                        kind == AttributeKind::Bool)
                        t += " CHECK (" + valueCheck(n, kind) + ")";
                } else if (c.role == StoreColumn::Role::ToOne) {
                    const auto& r = e.relationships[c.index];
                    const auto& target = schema[r.target];
                    // The rule is read from the other end: if A's list of B objects cascades, B's
                    // column pointing to A says ON DELETE CASCADE. Otherwise, or with no inverse,
                    // the column is set to null.
                    bool cascade =
                        r.inverse >= 0 &&
                        target.relationships[size_t(r.inverse)].deleteRule == DeleteRule::Cascade;
                    // Deferred references are checked at commit, so rows that refer to each other
                    // can be written in any order within a transaction.
                    t += ", " + n + " INTEGER REFERENCES " + sqlName(target.name) +
                         "(id) ON DELETE " + (cascade ? "CASCADE" : "SET NULL") +
                         " DEFERRABLE INITIALLY DEFERRED";
                } else {
                    t += ", " + n + " INTEGER NOT NULL DEFAULT 0";
                }
            }
            // STRICT makes SQLite refuse a value that does not fit the column's type.
            out.push_back({e.name, t + ") STRICT"});
        }
        for (const auto& e : schema) {
            for (const auto& r : e.relationships) {
                // The other end names the same table, so making it there too would create it
                // twice.
                if (!r.ownsLinkTable) continue;
                out.push_back(
                    {r.linkTable,
                     "CREATE TABLE " + sqlName(r.linkTable) + " (" + std::string(kLinkOwner) +
                         " INTEGER NOT NULL REFERENCES " + sqlName(e.name) +
                         "(id) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED, " +
                         std::string(kLinkMember) + " INTEGER NOT NULL REFERENCES " +
                         sqlName(schema[r.target].name) +
                         "(id) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED, PRIMARY KEY (" +
                         std::string(kLinkOwner) + ", " + std::string(kLinkMember) + ")) STRICT"});
            }
        }
        return out;
    }());
    return *tables;
}

const std::vector<StoreIndex>& storeIndexes() {
    static const auto* indexes = new std::vector<StoreIndex>([] {
        const auto& schema = storeSchema();
        std::vector<StoreIndex> out;
        // The column's text as the first files were made with it.
        auto add = [&](const std::string& table, const std::string& name,
                       const std::string& column) {
            // The column goes in as given; the to-one caller below quotes it first.
            out.push_back(
                {table, name,
                 "CREATE INDEX " + sqlName(name) + " ON " + sqlName(table) + "(" + column + ")"});
        };
        // Deleting a row makes SQLite search these columns for references to it. A to-one x of
        // entity E gives the index E_x.
        for (const auto& e : schema)
            for (const auto& c : storeColumns(e))
                if (c.role == StoreColumn::Role::ToOne)
                    add(e.name, e.name + "_" + c.name, sqlName(c.name));
        // The primary key of a link table starts with the owner, so finding links by member needs
        // an index of its own.
        for (const auto& e : schema)
            for (const auto& r : e.relationships)
                if (r.ownsLinkTable) add(r.linkTable, r.linkTable + "_member", kLinkMember);
        return out;
    }());
    return *indexes;
}

}  // namespace Plendra
