#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace Plendra {

// Room for a frame's large per-view lists, from memory the system is asked to back with 2 MB
// pages before it is first touched: a frame over tens of thousands of views walks them all,
// and in 4 kB pages meets a new page every few dozen views in each of its lists, a translation
// the processor's table no longer holds. Room under a megabyte is ordinary heap memory; where
// the system gives no large pages the room stays in small ones.
void* largePagesAllocate(size_t bytes, size_t alignment);
void largePagesFree(void* at, size_t bytes, size_t alignment);

template <class T>
struct LargePageAllocator {
    using value_type = T;
    LargePageAllocator() = default;
    template <class U>
    LargePageAllocator(const LargePageAllocator<U>&) {}
    T* allocate(size_t n) {
        if (n > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(largePagesAllocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* at, size_t n) { largePagesFree(at, n * sizeof(T), alignof(T)); }
    template <class U>
    bool operator==(const LargePageAllocator<U>&) const {
        return true;
    }
};

template <class T>
using LargePageVector = std::vector<T, LargePageAllocator<T>>;

}  // namespace Plendra
