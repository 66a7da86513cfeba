#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

namespace Plendra {

// Listeners told from other threads. Every listener attached hears, in the order they
// attached, for as long as it holds its registration; attaching, leaving and telling take one
// lock, so a listener never hears once its registration is gone.
template <class Listener>
class LockedListenerSlot {
public:
    class Registration {
    public:
        Registration(LockedListenerSlot& slot, Listener& listener)
            : m_slot(slot), m_listener(&listener) {
            std::lock_guard lock(slot.m_mutex);
            slot.m_listeners.push_back(&listener);
        }
        ~Registration() {
            std::lock_guard lock(m_slot.m_mutex);
            auto& all = m_slot.m_listeners;
            auto at = std::find(all.rbegin(), all.rend(), m_listener);
            if (at != all.rend()) all.erase(std::next(at).base());
        }
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        LockedListenerSlot& m_slot;
        Listener* m_listener;
    };

    // Calls `tell` with each listener attached.
    template <class Tell>
    void tell(const Tell& tell) {
        std::lock_guard lock(m_mutex);
        // Copied: a listener may attach or leave while it is told.
        const auto listeners = m_listeners;
        for (Listener* l : listeners) tell(*l);
    }

private:
    // Recursive: a listener told may attach or leave.
    std::recursive_mutex m_mutex;
    std::vector<Listener*> m_listeners;
};

}  // namespace Plendra
