/*
 * Turns the rows of the schema table into C++: each PLENDRA_SCHEMA_ list is given three macros and
 * calls one of them per attribute, to-one or to-many row. PLENDRA_STORE_ENTITY goes into a class
 * body and yields two index enums, entityIndex and the accessor declarations; the PLENDRA_DEF_
 * macros later make the matching bodies from the same rows. Enums and the runtime description both
 * follow row order, so an accessor reaches its value by position, not by name.
 */
#pragma once

#include <cstddef>
#include <vector>

#include "Store/EntityDescription.h"
#include "Store/StoreSchemaTable.h"

namespace Plendra {

// Forward declarations are enough for the accessors' Target pointers, so entity classes can refer
// to each other without including each other's headers.
#define PLENDRA_STORE_FORWARD(C, N) class C;
PLENDRA_SCHEMA_ENTITIES(PLENDRA_STORE_FORWARD)
#undef PLENDRA_STORE_FORWARD

#define PLENDRA_STORE_INDEX(C, N) C,
enum class EntityIndex : size_t { PLENDRA_SCHEMA_ENTITIES(PLENDRA_STORE_INDEX) };
#undef PLENDRA_STORE_INDEX

}  // namespace Plendra

// The C++ type the accessors use for a kind; the same StoreKind specialization converts to and
// from the stored value with get and put.
#define PLENDRA_KIND_TYPE(Kind) ::Plendra::StoreKind<::Plendra::AttributeKind::Kind>::Type

// Swallow the rows an expansion has no use for, whatever their width: the attribute enum passes
// one real macro and two of these.
#define PLENDRA_SKIP_A(...)
#define PLENDRA_SKIP_ONE(...)
#define PLENDRA_SKIP_MANY(...)
// The prefix keeps the enumerator apart from the method of the same name in the class scope.
// Attribute rows x and y give a_x = 0 and a_y = 1, and the attributeCount that follows is then 2.
#define PLENDRA_ENUM_A(name, ...) a_##name,
// To-one and to-many rows share one enum, so their numbers run over both kinds in table order, as
// the description's relationships list does.
#define PLENDRA_ENUM_ONE(name, ...) r_##name,
#define PLENDRA_ENUM_MANY(name, ...) r_##name,

#define PLENDRA_DECL_A(name, setter, Kind) \
    PLENDRA_KIND_TYPE(Kind) name() const;  \
    void setter(const PLENDRA_KIND_TYPE(Kind) & value);
// The inverse and the delete rule matter to the runtime description, not to the accessors; they
// are accepted because one row feeds all the macros.
#define PLENDRA_DECL_ONE(name, setter, Target, inverse, rule) \
    Target* name() const;                                     \
    void setter(Target* object);
// The last four words of the row become the method names, so the table decides their spelling.
#define PLENDRA_DECL_MANY(name, Target, inverse, rule, order, addOne, removeOne, addSet, \
                          removeSet)                                                     \
    std::vector<Target*> name() const;                                                   \
    void addOne(Target* object);                                                         \
    void removeOne(Target* object);                                                      \
    void addSet(const std::vector<Target*>& objects);                                    \
    void removeSet(const std::vector<Target*>& objects);

// The body of an entity class: indexes of its attributes and relationships,
// and one accessor per row of its schema table.
#define PLENDRA_STORE_ENTITY(C)                                                                   \
public:                                                                                           \
    enum Attribute : size_t {                                                                     \
        PLENDRA_SCHEMA_##C(PLENDRA_ENUM_A, PLENDRA_SKIP_ONE, PLENDRA_SKIP_MANY) attributeCount    \
    };                                                                                            \
    enum Relationship : size_t {                                                                  \
        PLENDRA_SCHEMA_##C(PLENDRA_SKIP_A, PLENDRA_ENUM_ONE, PLENDRA_ENUM_MANY) relationshipCount \
    };                                                                                            \
    static constexpr size_t entityIndex = static_cast<size_t>(::Plendra::EntityIndex::C);         \
    /* A detached object, in no context; contexts make theirs through insert. */                  \
    C();                                                                                          \
    static const ::Plendra::EntityDescription& entityDescription();                               \
    PLENDRA_SCHEMA_##C(PLENDRA_DECL_A, PLENDRA_DECL_ONE, PLENDRA_DECL_MANY)

// Definitions, expanded once in StoreEntities.cpp with PLENDRA_ENTITY_CLASS set.
#define PLENDRA_DEF_A(name, setter, Kind)                                                  \
    PLENDRA_KIND_TYPE(Kind) PLENDRA_ENTITY_CLASS::name() const {                           \
        return ::Plendra::StoreKind<::Plendra::AttributeKind::Kind>::get(value(a_##name)); \
    }                                                                                      \
    void PLENDRA_ENTITY_CLASS::setter(const PLENDRA_KIND_TYPE(Kind) & v) {                 \
        setValue(a_##name, ::Plendra::StoreKind<::Plendra::AttributeKind::Kind>::put(v));  \
    }
// The static_cast relies on setToOne refusing an object whose entity is not the relationship's
// target. The getter gives null for a deleted target, and passing null to the setter clears the
// link.
#define PLENDRA_DEF_ONE(name, setter, Target, inverse, rule)                                     \
    Target* PLENDRA_ENTITY_CLASS::name() const { return static_cast<Target*>(toOne(r_##name)); } \
    void PLENDRA_ENTITY_CLASS::setter(Target* object) { setToOne(r_##name, object); }
// The getter copies the list, so a caller may add or remove members while looping over the result.
// The set forms go through the single-object calls, where nulls, duplicates and objects already
// linked are ignored.
#define PLENDRA_DEF_MANY(name, Target, inverse, rule, order, addOne, removeOne, addSet, removeSet) \
    std::vector<Target*> PLENDRA_ENTITY_CLASS::name() const {                                      \
        const auto& members = toMany(r_##name);                                                    \
        std::vector<Target*> out;                                                                  \
        out.reserve(members.size());                                                               \
        for (auto* m : members) out.push_back(static_cast<Target*>(m));                            \
        return out;                                                                                \
    }                                                                                              \
    void PLENDRA_ENTITY_CLASS::addOne(Target* object) { addToMany(r_##name, object); }             \
    void PLENDRA_ENTITY_CLASS::removeOne(Target* object) { removeFromMany(r_##name, object); }     \
    void PLENDRA_ENTITY_CLASS::addSet(const std::vector<Target*>& objects) {                       \
        for (auto* o : objects) addToMany(r_##name, o);                                            \
    }                                                                                              \
    void PLENDRA_ENTITY_CLASS::removeSet(const std::vector<Target*>& objects) {                    \
        for (auto* o : objects) removeFromMany(r_##name, o);                                       \
    }
