#pragma once

#include <atomic>

namespace Plendra {

// Ends the program: `name` was asked for before the assembly made it, or made twice. Either is
// a fault in the order of start-up, never a reason to make one quietly.
[[noreturn]] void processWideFault(const char* name, const char* what);

// Where the one instance of a process-wide model is kept. The assembly makes it, with its
// collaborators, and keeps it here; `shared()` only reads it. Kept for the life of the process:
// the DMX clock and the library's threads may reach it until the process is gone.
template <class T>
class ProcessWide {
public:
    static T& keep(T* made, const char* name) {
        T* none = nullptr;
        if (!made || !slot().compare_exchange_strong(none, made, std::memory_order_acq_rel))
            processWideFault(name, "was made twice");
        return *made;
    }
    static T& get(const char* name) {
        if (T* made = slot().load(std::memory_order_acquire)) return *made;
        processWideFault(name, "was asked for before the assembly made it");
    }
    static bool made() { return slot().load(std::memory_order_acquire) != nullptr; }

private:
    static std::atomic<T*>& slot() {
        static std::atomic<T*> instance{nullptr};
        return instance;
    }
};

}  // namespace Plendra
