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
            if (at == all.rend()) return;
            // While told, the list is walked: the place is emptied, and dropped after.
            if (m_slot.m_telling != 0)
                *at = nullptr;
            else
                all.erase(std::next(at).base());
        }
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        LockedListenerSlot& m_slot;
        Listener* m_listener;
    };

    // Calls `tell` with each listener attached. One attached while they are told hears from
    // the next time on; one that leaves is not told after. Nothing is copied: frames' threads
    // tell on every frame.
    template <class Tell>
    void tell(const Tell& tell) {
        std::lock_guard lock(m_mutex);
        Telling telling(*this);
        const size_t count = m_listeners.size();
        for (size_t i = 0; i < count; ++i)
            if (Listener* l = m_listeners[i]) tell(*l);
    }

private:
    struct Telling {
        explicit Telling(LockedListenerSlot& slot) : slot(slot) { ++slot.m_telling; }
        ~Telling() {
            if (--slot.m_telling == 0) std::erase(slot.m_listeners, nullptr);
        }
        LockedListenerSlot& slot;
    };
    // Recursive: a listener told may attach or leave.
    std::recursive_mutex m_mutex;
    std::vector<Listener*> m_listeners;
    int m_telling = 0;
};

}  // namespace Plendra
