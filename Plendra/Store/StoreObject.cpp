/*
 * Holds an object's attribute values and relationship slots and keeps both ends of an inverse in
 * step. Attribute and to-one writes go through willChange, which keeps the old state once; a
 * to-many edit either becomes a to-one write on the other object or is reported through
 * linkChanged. In a context, stored links are read when first asked for.
 */
#include "Store/StoreObject.h"

#include <algorithm>

#include "Store/ObjectContext.h"

namespace Plendra {
namespace {

// Numbers and Bool start at zero, like their NOT NULL DEFAULT 0 columns; the other kinds start
// with no value.
StoreValue defaultValue(AttributeKind kind) {
    switch (kind) {
        case AttributeKind::Int16:
        case AttributeKind::Int32:
        case AttributeKind::Int64:
        case AttributeKind::Bool:
            return int64_t{0};
        case AttributeKind::Float:
        case AttributeKind::Double:
        case AttributeKind::Decimal:
            return 0.0;
        default:
            return std::monostate{};
    }
}

}  // namespace

// Sets this small are searched in place: most sets are, and they keep no
// hashed copy to allocate.
constexpr size_t kSearchedInPlace = 16;

// With 16 members the vector is scanned; with 17 the hashed copy is made. Once made it is used
// even if the list shrinks, so any edit of many must update or drop it.
bool StoreObject::Slot::contains(const StoreObject* object) const {
    if (!members) {
        if (many.size() <= kSearchedInPlace)
            return std::find(many.begin(), many.end(), object) != many.end();
        members =
            std::make_unique<std::unordered_set<const StoreObject*>>(many.begin(), many.end());
    }
    return members->count(object) != 0;
}

void StoreObject::Slot::add(StoreObject* object) {
    many.push_back(object);
    if (members) members->insert(object);
}

bool StoreObject::Slot::remove(const StoreObject* object) {
    // erase keeps the order of the rest, which ordered relationships depend on.
    auto it = std::find(many.begin(), many.end(), object);
    if (it == many.end()) return false;
    many.erase(it);
    if (members) members->erase(object);
    return true;
}

void StoreObject::Slot::clearMany() {
    many.clear();
    members.reset();
}

StoreObject::StoreObject(size_t entityIndex) : m_entityIndex(entityIndex) {
    const auto& e = entity();
    m_values.reserve(e.attributes.size());
    for (const auto& a : e.attributes) m_values.push_back(defaultValue(a.kind));
    m_slots.resize(e.relationships.size());
}

StoreObject::~StoreObject() = default;

const EntityDescription& StoreObject::entity() const { return storeSchema()[m_entityIndex]; }

// Must run before the write it announces. A value of 1 set to 2 and then to 3 still has 1 in the
// snapshot, as only the first change takes one.
void StoreObject::willChange() {
    if (m_context) m_context->noteOwnChange(this);
    if (m_context && m_state == State::Committed && !m_snapshot) {
        m_snapshot = std::make_unique<Snapshot>();
        m_snapshot->values = m_values;
        m_snapshot->toOnes.resize(m_slots.size());
        for (size_t i = 0; i < m_slots.size(); ++i) {
            m_snapshot->toOnes[i].one = m_slots[i].one;
            m_snapshot->toOnes[i].oneId = m_slots[i].oneId;
            m_snapshot->toOnes[i].oneResolved = m_slots[i].oneResolved;
        }
        m_context->registerUpdated(this);
    }
}

void StoreObject::setValue(size_t attribute, StoreValue value) {
    // Writing an equal value is no change and leaves the object unmodified.
    if (attribute >= m_values.size() || m_values[attribute] == value) return;
    willChange();
    m_values[attribute] = std::move(value);
}

const StoreValue* StoreObject::valueForKey(const std::string& name) const {
    long i = entity().attributeIndex(name);
    return i < 0 ? nullptr : &m_values[size_t(i)];
}

bool StoreObject::setValueForKey(const std::string& name, StoreValue value) {
    long i = entity().attributeIndex(name);
    if (i < 0) return false;
    setValue(size_t(i), std::move(value));
    return true;
}

StoreObject* StoreObject::toOne(size_t relationship) const {
    Slot& slot = m_slots[relationship];
    if (!slot.oneResolved) {
        // Set before the look-up, so a null answer is kept and not asked for again.
        slot.oneResolved = true;
        slot.one = m_context ? m_context->objectWithID(entity().relationships[relationship].target,
                                                       slot.oneId)
                             : nullptr;
    }
    if (slot.one && slot.one->isDeleted()) return nullptr;
    return slot.one;
}

void StoreObject::setToOne(size_t relationship, StoreObject* object) {
    const auto& r = entity().relationships[relationship];
    if (r.toMany) return;
    if (object && object->m_entityIndex != r.target) return;
    StoreObject* old = toOne(relationship);
    if (old == object) return;
    willChange();
    // The raw calls edit one end only, so they do not come back here. Moving from A to B takes
    // this object out of A's list and puts it in B's.
    if (r.inverse >= 0) {
        if (old) old->rawRemove(size_t(r.inverse), this);
        if (object) object->rawAdd(size_t(r.inverse), this);
    }
    m_slots[relationship].one = object;
    m_slots[relationship].oneResolved = true;
}

void StoreObject::ensureMany(size_t relationship) const {
    Slot& slot = m_slots[relationship];
    if (slot.manyLoaded) return;
    // Set before loading, so a call for the same list during the load does not start another.
    slot.manyLoaded = true;
    if (m_context) m_context->loadMembers(*this, relationship);
}

const std::vector<StoreObject*>& StoreObject::toMany(size_t relationship) const {
    ensureMany(relationship);
    return m_slots[relationship].many;
}

bool StoreObject::rawContains(size_t relationship, const StoreObject* object) const {
    ensureMany(relationship);
    return m_slots[relationship].contains(object);
}

void StoreObject::linkChanged(size_t relationship) {
    const auto& r = entity().relationships[relationship];
    // Without a link table the link is stored in the member's to-one column, so such a list is
    // reported only when its order matters.
    if (m_context && (r.ownsLinkTable || r.ordered))
        m_context->registerLinkChange(this, relationship);
}

void StoreObject::rawAdd(size_t relationship, StoreObject* object) {
    // This look-up also loads the list, so nothing is appended to one still to be read.
    if (rawContains(relationship, object)) return;
    m_slots[relationship].add(object);
    linkChanged(relationship);
}

void StoreObject::rawRemove(size_t relationship, const StoreObject* object) {
    ensureMany(relationship);
    if (!m_slots[relationship].remove(object)) return;
    linkChanged(relationship);
}

void StoreObject::addToMany(size_t relationship, StoreObject* object) {
    const auto& r = entity().relationships[relationship];
    if (!object || !r.toMany || object->m_entityIndex != r.target) return;
    if (object->m_context != m_context) return;  // objects of two contexts never meet
    // The member's to-one slot holds this link, so the change is made there; setToOne also takes
    // the member from its previous owner.
    if (r.inverse >= 0 && !storeSchema()[r.target].relationships[size_t(r.inverse)].toMany) {
        object->setToOne(size_t(r.inverse), this);
        return;
    }
    if (rawContains(relationship, object)) return;
    rawAdd(relationship, object);
    if (r.inverse >= 0) object->rawAdd(size_t(r.inverse), this);
}

void StoreObject::removeFromMany(size_t relationship, StoreObject* object) {
    const auto& r = entity().relationships[relationship];
    if (!object || !r.toMany || object->m_entityIndex != r.target) return;
    if (r.inverse >= 0 && !storeSchema()[r.target].relationships[size_t(r.inverse)].toMany) {
        // A member that points to another owner keeps it.
        if (object->toOne(size_t(r.inverse)) == this) object->setToOne(size_t(r.inverse), nullptr);
        return;
    }
    if (!rawContains(relationship, object)) return;
    rawRemove(relationship, object);
    if (r.inverse >= 0) object->rawRemove(size_t(r.inverse), this);
}

void StoreObject::removeFromManyAt(size_t relationship, size_t index) {
    ensureMany(relationship);
    const auto& many = m_slots[relationship].many;
    if (index < many.size()) removeFromMany(relationship, many[index]);
}

}  // namespace Plendra
