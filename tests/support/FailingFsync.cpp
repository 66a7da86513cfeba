#include "FailingFsync.h"

#include <dlfcn.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<int> g_failing{0};
std::atomic<int> g_error{EIO};
std::atomic<int> g_calls{0};

}  // namespace

void FailingFsync::failNext(int count, int error) {
    g_error = error;
    g_failing = count;
}

int FailingFsync::calls() { return g_calls; }

// Found before the C library's by every caller in the program, the libraries it loads included.
extern "C" int fsync(int fd) {
    ++g_calls;
    for (int left = g_failing; left > 0;)
        if (g_failing.compare_exchange_weak(left, left - 1)) {
            errno = g_error;
            return -1;
        }
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    return real ? real(fd) : (errno = ENOSYS, -1);
}
