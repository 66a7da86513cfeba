#pragma once

// gcc names AddressSanitizer one way, clang another.
#if defined(__SANITIZE_ADDRESS__)
#define QOR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOR_ASAN 1
#endif
#endif

#if defined(QOR_ASAN)
#include <sanitizer/asan_interface.h>
#endif

// Marks the library's frame around a blocking call where a cancelled thread may leave by
// unwinding. The frames it unwinds past never return, so under AddressSanitizer their stack
// poison would stay behind for the cleanup code above to trip on: cleared as the unwind passes.
class Qor_CancellationPoint {
public:
    Qor_CancellationPoint() = default;
    Qor_CancellationPoint(const Qor_CancellationPoint&) = delete;
    Qor_CancellationPoint& operator=(const Qor_CancellationPoint&) = delete;
    ~Qor_CancellationPoint() {
        if (!_passed) unwinding();
    }
    // The call returned.
    void passed() { _passed = true; }
    // Called by a cleanup that runs only when the thread unwinds.
    static void unwinding() {
#if defined(QOR_ASAN)
        __asan_handle_no_return();
#endif
    }

private:
    bool _passed = false;
};
