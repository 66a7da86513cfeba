#include "Ground/LargePageAllocator.h"

#include <cstdint>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Plendra {

#if defined(__linux__) && defined(MADV_HUGEPAGE)
namespace {

constexpr size_t kLargePage = size_t(2) << 20;
// Smaller room would waste more than it is.
constexpr size_t kLeast = size_t(1) << 20;

size_t roundedUp(size_t bytes) { return (bytes + kLargePage - 1) & ~(kLargePage - 1); }

bool inLargePages(size_t bytes, size_t alignment) {
    return bytes >= kLeast && alignment <= kLargePage;
}

}  // namespace
#endif

void* largePagesAllocate(size_t bytes, size_t alignment) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (inLargePages(bytes, alignment)) {
        if (bytes > size_t(-1) - 2 * kLargePage) throw std::bad_alloc();
        const size_t size = roundedUp(bytes);
        // A large page more than asked for, so that an aligned stretch lies within it.
        void* raw = mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) throw std::bad_alloc();
        const auto begin = reinterpret_cast<uintptr_t>(raw);
        const uintptr_t at = (begin + kLargePage - 1) & ~(kLargePage - 1);
        if (at > begin) munmap(raw, at - begin);
        if (const size_t after = begin + kLargePage - at)
            munmap(reinterpret_cast<void*>(at + size), after);
        // Only advice: where it is refused the room is in small pages.
        madvise(reinterpret_cast<void*>(at), size, MADV_HUGEPAGE);
        return reinterpret_cast<void*>(at);
    }
#endif
    if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        return ::operator new(bytes, std::align_val_t(alignment));
    return ::operator new(bytes);
}

void largePagesFree(void* at, size_t bytes, size_t alignment) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (inLargePages(bytes, alignment)) {
        munmap(at, roundedUp(bytes));
        return;
    }
#endif
    // Unsized forms: a compiler without sized deallocation (clang before 17) has no other.
    if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        ::operator delete(at, std::align_val_t(alignment));
    else
        ::operator delete(at);
}

}  // namespace Plendra
