#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace Plendra {

// Slots of one size for small objects made by the tens of thousands and walked each frame (a
// scene's views), side by side in chunks that from a megabyte up lie in large pages: scattered
// among other heap blocks in 4 kB pages, a frame over 40,120 views met a new page every view
// or two. A slot given back is taken again before new room; the chunks are the process's for
// its life, as objects may be given back as late as the end of the program.
class LargePageSlots {
public:
    // Slots of at least this many bytes, each on a 64-byte line.
    explicit LargePageSlots(size_t bytes);
    // Gives the chunks back: every slot must have been given back first.
    ~LargePageSlots();
    LargePageSlots(const LargePageSlots&) = delete;
    LargePageSlots& operator=(const LargePageSlots&) = delete;
    void* take();
    void give(void* slot);
    size_t slotBytes() const { return m_slotBytes; }

    static constexpr size_t kLine = 64;

private:
    struct Free {
        Free* next;
    };
    std::mutex m_mutex;
    const size_t m_slotBytes;
    Free* m_free = nullptr;
    char* m_next = nullptr;
    char* m_end = nullptr;
    std::vector<std::pair<void*, size_t>> m_chunks;
    // Chunks start small, so a few objects cost no large page, and double up to one.
    size_t m_chunkBytes = size_t(64) << 10;
};

// An allocator of single objects of one type (and of a shared pointer's block holding one)
// from that type's slots; arrays come from the heap.
template <class T>
struct LargePageSlotAllocator {
    using value_type = T;
    LargePageSlotAllocator() = default;
    template <class U>
    LargePageSlotAllocator(const LargePageSlotAllocator<U>&) {}
    T* allocate(size_t n) {
        if (n != 1 || alignof(T) > LargePageSlots::kLine)
            return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
        return static_cast<T*>(slots().take());
    }
    void deallocate(T* at, size_t n) {
        if (n != 1 || alignof(T) > LargePageSlots::kLine) {
            ::operator delete(at, std::align_val_t(alignof(T)));
            return;
        }
        slots().give(at);
    }
    template <class U>
    bool operator==(const LargePageSlotAllocator<U>&) const {
        return true;
    }

private:
    // Never destroyed: an object of the type may be given back after static destruction.
    static LargePageSlots& slots() {
        static LargePageSlots* const own = new LargePageSlots(sizeof(T));
        return *own;
    }
};

template <class T, class... Args>
std::shared_ptr<T> makeInLargePageSlots(Args&&... args) {
    return std::allocate_shared<T>(LargePageSlotAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace Plendra
