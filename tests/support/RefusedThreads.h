#pragma once

#include <pthread.h>

#include <cstddef>

// While it lives, every thread the process starts without attributes of its own (std::thread's)
// asks a stack larger than the address space, so the system refuses it as it refuses a thread
// when memory runs out (std::thread throws std::system_error); restore() gives the old stack
// size back. Process-wide: meant for a child test process (ChildTest::run).
class RefusedThreads {
public:
    RefusedThreads() {
        pthread_attr_t defaults;
        if (pthread_getattr_default_np(&defaults) != 0) return;
        m_active = pthread_attr_getstacksize(&defaults, &m_saved) == 0 &&
                   pthread_attr_setstacksize(&defaults, size_t(1) << 50) == 0 &&
                   pthread_setattr_default_np(&defaults) == 0;
        pthread_attr_destroy(&defaults);
    }
    RefusedThreads(const RefusedThreads&) = delete;
    RefusedThreads& operator=(const RefusedThreads&) = delete;
    ~RefusedThreads() { restore(); }
    bool active() const { return m_active; }
    void restore() {
        if (!m_active) return;
        pthread_attr_t defaults;
        if (pthread_getattr_default_np(&defaults) != 0) return;
        pthread_attr_setstacksize(&defaults, m_saved);
        pthread_setattr_default_np(&defaults);
        pthread_attr_destroy(&defaults);
        m_active = false;
    }

private:
    size_t m_saved = 0;
    bool m_active = false;
};
