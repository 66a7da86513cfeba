#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

// The process's time zone set to `zone` (a TZ value) for the object's life, then the
// one before it again.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) {
        const char* before = std::getenv("TZ");
        m_had = before != nullptr;
        if (before) m_before = before;
        set(zone);
    }
    ~ScopedZone() {
        if (m_had)
            setenv("TZ", m_before.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

    static void set(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::string m_before;
    bool m_had = false;
};
