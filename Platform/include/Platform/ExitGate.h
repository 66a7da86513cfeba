#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace Platform {

// Work under way on threads that the process's exit does not join (the background pool's).
// At exit the gate closes: the work sees it and stops, and the exit waits for it a bounded
// time before the exit handlers registered earlier (a TLS library's, which frees what a
// transfer uses) run.
class ExitGate {
public:
    // Held for the length of one piece of work; false (and holding nothing) once closed.
    class Pass {
    public:
        explicit Pass(ExitGate& gate) : m_gate(gate), m_entered(gate.enter()) {}
        ~Pass() {
            if (m_entered) m_gate.leave();
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        explicit operator bool() const { return m_entered; }

    private:
        ExitGate& m_gate;
        bool m_entered;
    };

    static constexpr std::chrono::milliseconds kExitWait{2000};

    // The process's gate, which is never freed: work may still hold it during the exit.
    static ExitGate& process();
    // Has the process's gate closed at exit, before the exit handlers registered until now.
    static void closeProcessGateAtExit();

    bool enter();
    void leave();
    bool closing() const { return m_closing.load(); }
    // Refuses new work and waits up to the limit for the work inside; true when none is left.
    bool closeAndWait(std::chrono::milliseconds limit);

private:
    std::mutex m_mutex;
    std::condition_variable m_left;
    std::size_t m_inside = 0;
    std::atomic<bool> m_closing{false};
};

}  // namespace Platform
