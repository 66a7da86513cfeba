#pragma once

#include <sys/resource.h>
#include <unistd.h>

// Lowers the soft descriptor limit to the lowest free number while it lives, so that the
// next descriptor the process asks for is refused (EMFILE).
class DescriptorsExhausted {
public:
    DescriptorsExhausted() {
        getrlimit(RLIMIT_NOFILE, &_saved);
        const int lowest = ::dup(0);
        if (lowest < 0) return;
        ::close(lowest);
        rlimit lowered = _saved;
        lowered.rlim_cur = rlim_t(lowest);
        _active = setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    DescriptorsExhausted(const DescriptorsExhausted&) = delete;
    DescriptorsExhausted& operator=(const DescriptorsExhausted&) = delete;
    ~DescriptorsExhausted() { restore(); }
    bool active() const { return _active; }
    void restore() {
        if (_active) setrlimit(RLIMIT_NOFILE, &_saved);
        _active = false;
    }

private:
    rlimit _saved{};
    bool _active = false;
};
