#pragma once

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

// Sends SIGUSR2 to one thread every few milliseconds while it lives. The signal's handler does
// nothing and is installed without SA_RESTART, so each blocking call the thread is in returns
// with EINTR. The handler stays installed: a signal still pending when this ends must not take
// the default action, which ends the program. Stop it before the target thread ends.
class InterruptingSignal {
public:
    explicit InterruptingSignal(pthread_t target,
                                std::chrono::milliseconds every = std::chrono::milliseconds(2))
        : _target(target) {
        static std::once_flag installed;
        std::call_once(installed, [] {
            struct sigaction action {};
            action.sa_handler = [](int) {};
            sigemptyset(&action.sa_mask);
            action.sa_flags = 0;
            ::sigaction(SIGUSR2, &action, nullptr);
        });
        _poker = std::thread([this, every] {
            while (!_stop.load()) {
                if (::pthread_kill(_target, SIGUSR2) == 0) ++_sent;
                std::this_thread::sleep_for(every);
            }
        });
    }
    InterruptingSignal(const InterruptingSignal&) = delete;
    InterruptingSignal& operator=(const InterruptingSignal&) = delete;
    ~InterruptingSignal() { stop(); }

    void stop() {
        _stop = true;
        if (_poker.joinable()) _poker.join();
    }
    unsigned sent() const { return _sent.load(); }

private:
    pthread_t _target;
    std::atomic<bool> _stop{false};
    std::atomic<unsigned> _sent{0};
    std::thread _poker;
};
