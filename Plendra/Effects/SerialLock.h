#pragma once

#include <mutex>
#include <string>
#include <utility>

namespace Plendra {

// One of the engine's locks: the work runs on the caller's thread while the
// lock is held. Locks are taken in rank order (effects, controllers, fixture
// areas); debug builds abort on re-entry and on a lower rank taken inside a
// higher one, the deadlocks a serial queue entered synchronously would give.
class SerialLock {
public:
    SerialLock(std::string name, int rank) : m_name(std::move(name)), m_rank(rank) {}
    SerialLock(const SerialLock&) = delete;
    SerialLock& operator=(const SerialLock&) = delete;

    template <class F>
    decltype(auto) sync(F&& fn) {
        Hold hold(*this);
        return std::forward<F>(fn)();
    }

    // For work asked both from inside the lock and from outside it (a layout after a
    // parameter change): runs at once when this thread holds the lock already.
    template <class F>
    decltype(auto) syncOrInline(F&& fn) {
        if (isHeldByThisThread()) return std::forward<F>(fn)();
        return sync(std::forward<F>(fn));
    }

    bool isHeldByThisThread() const;
    const std::string& name() const { return m_name; }
    int rank() const { return m_rank; }

private:
    struct Hold {
        explicit Hold(SerialLock& lock);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        SerialLock& lock;
    };

    void enter();
    void leave();

    std::string m_name;
    int m_rank;
    std::mutex m_mutex;
};

}  // namespace Plendra
