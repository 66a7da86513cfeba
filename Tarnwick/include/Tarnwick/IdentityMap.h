#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace Tarnwick {

// A map whose keys are objects compared by identity, walked in insertion
// order. The maps of a fixture and its controllers hold a handful of keys, so
// a scan beats hashing.
template <class Key, class Value>
class IdentityMap {
public:
    using Entry = std::pair<Key, Value>;

    Value* find(const Key& key) {
        for (auto& entry : m_entries)
            if (entry.first == key) return &entry.second;
        return nullptr;
    }
    const Value* find(const Key& key) const {
        for (const auto& entry : m_entries)
            if (entry.first == key) return &entry.second;
        return nullptr;
    }
    // find() by the key object's address, for a caller holding no share of it.
    template <class Object>
    const Value* findAt(const Object* key) const {
        for (const auto& entry : m_entries)
            if (entry.first.get() == key) return &entry.second;
        return nullptr;
    }
    bool contains(const Key& key) const { return find(key) != nullptr; }
    // The value under the key, made empty first when missing.
    Value& operator[](const Key& key) {
        if (Value* value = find(key)) return *value;
        // One entry more at a time while small: with a handful of keys, doubling would leave a
        // fixture's and each of its controllers' maps a quarter empty, for thousands of
        // fixtures. A large map (the registry's) doubles, so filling it moves each entry once.
        if (const std::size_t n = m_entries.size(); n == m_entries.capacity())
            m_entries.reserve(n < 16 ? n + 1 : n * 2);
        m_entries.emplace_back(key, Value{});
        return m_entries.back().second;
    }
    void erase(const Key& key) {
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                       [&](const Entry& e) { return e.first == key; }),
                        m_entries.end());
    }
    void clear() { m_entries.clear(); }
    bool empty() const { return m_entries.empty(); }
    size_t size() const { return m_entries.size(); }
    const Entry* data() const { return m_entries.data(); }

    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
};

// Removes every element equal to `value`, scanning from the last position.
template <class List, class Value>
void removeAll(List& list, const Value& value) {
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i] == value) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

template <class List, class Value>
bool containsItem(const List& list, const Value& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace Tarnwick
