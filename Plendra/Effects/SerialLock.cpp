#include "Effects/SerialLock.h"

#include <cstdio>
#include <cstdlib>

namespace Plendra {

namespace {

// The locks this thread holds, innermost last; a fixed stack so that taking a
// lock never allocates on the tick.
constexpr int kMaxHeld = 8;
thread_local const SerialLock* t_held[kMaxHeld];
thread_local int t_heldCount = 0;

#ifndef NDEBUG
[[noreturn]] void fail(const char* what, const SerialLock& lock) {
    std::fprintf(stderr, "%s: %s\n", what, lock.name().c_str());
    std::abort();
}
#endif

}  // namespace

bool SerialLock::isHeldByThisThread() const {
    for (int i = 0; i < t_heldCount; ++i)
        if (t_held[i] == this) return true;
    return false;
}

SerialLock::Hold::Hold(SerialLock& l) : lock(l) { lock.enter(); }
SerialLock::Hold::~Hold() { lock.leave(); }

void SerialLock::enter() {
#ifndef NDEBUG
    if (isHeldByThisThread()) fail("lock entered again on the thread that holds it", *this);
    if (t_heldCount > 0 && t_held[t_heldCount - 1]->rank() >= m_rank)
        fail("lock taken out of order", *this);
#endif
    m_mutex.lock();
    if (t_heldCount < kMaxHeld) t_held[t_heldCount] = this;
    ++t_heldCount;
}

void SerialLock::leave() {
    --t_heldCount;
    m_mutex.unlock();
}

}  // namespace Plendra
