#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Plendra {

// A list read freely and changed only through calls that give it a new stamp, one no list has
// had before: a frame that keeps what it made from the list (a steady run) holds it by one
// comparison instead of a look at every item. A copy is a list of its own, stamped afresh.
template <class T>
class StampedList {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;
    using iterator = const_iterator;
    using size_type = size_t;

    StampedList() = default;
    StampedList(const StampedList& other) : m_items(other.m_items) {}
    StampedList(StampedList&& other) noexcept : m_items(std::move(other.m_items)) {
        other.restamp();
    }
    StampedList& operator=(const StampedList& other) {
        m_items = other.m_items;
        restamp();
        return *this;
    }
    StampedList& operator=(StampedList&& other) noexcept {
        m_items = std::move(other.m_items);
        restamp();
        other.restamp();
        return *this;
    }
    StampedList& operator=(std::vector<T> items) {
        m_items = std::move(items);
        restamp();
        return *this;
    }
    StampedList& operator=(std::initializer_list<T> items) {
        m_items = items;
        restamp();
        return *this;
    }

    uint64_t stamp() const { return m_stamp; }

    operator const std::vector<T>&() const { return m_items; }
    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    const T& operator[](size_t i) const { return m_items[i]; }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

    void push_back(T item) {
        m_items.push_back(std::move(item));
        restamp();
    }
    const_iterator insert(const_iterator at, T item) {
        const auto placed = m_items.insert(at, std::move(item));
        restamp();
        return placed;
    }
    const_iterator erase(const_iterator at) {
        const auto next = m_items.erase(at);
        restamp();
        return next;
    }
    void clear() {
        m_items.clear();
        restamp();
    }
    void set(size_t i, T item) {
        m_items[i] = std::move(item);
        restamp();
    }
    // Any other change, made on the items themselves; stamped after it.
    template <class Change>
    void change(Change&& change) {
        change(m_items);
        restamp();
    }
    template <class Predicate>
    friend size_t erase_if(StampedList& list, Predicate predicate) {
        const size_t gone = std::erase_if(list.m_items, std::move(predicate));
        list.restamp();
        return gone;
    }

    friend bool operator==(const StampedList& a, const std::vector<T>& b) { return a.m_items == b; }

private:
    static uint64_t fresh() {
        static std::atomic<uint64_t> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    void restamp() { m_stamp = fresh(); }

    std::vector<T> m_items;
    uint64_t m_stamp = fresh();
};

}  // namespace Plendra
