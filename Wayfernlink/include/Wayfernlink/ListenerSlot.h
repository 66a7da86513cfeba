#pragma once

#include <algorithm>
#include <vector>

namespace Wayfernlink {

// Listeners of one kind. A listener attaches itself for as long as it holds the
// registration; the one attached last answers, and the one before it again once it goes.
template <class Listener>
class ListenerSlot {
public:
    class Registration {
    public:
        Registration(ListenerSlot& slot, Listener& listener)
            : m_slot(&slot), m_listener(&listener) {
            slot.m_listeners.push_back(&listener);
        }
        ~Registration() {
            auto& all = m_slot->m_listeners;
            auto at = std::find(all.rbegin(), all.rend(), m_listener);
            if (at != all.rend()) all.erase(std::next(at).base());
        }
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        ListenerSlot* m_slot;
        Listener* m_listener;
    };

    ListenerSlot() = default;
    // Registrations point at the slot: it stays where it was made.
    ListenerSlot(const ListenerSlot&) = delete;
    ListenerSlot& operator=(const ListenerSlot&) = delete;

    Listener* get() const { return m_listeners.empty() ? nullptr : m_listeners.back(); }

private:
    std::vector<Listener*> m_listeners;
};

}  // namespace Wayfernlink
