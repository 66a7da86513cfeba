#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace Platform {

// A model's listeners of one kind. A listener attaches itself for as long as it holds the
// registration; the one attached last answers, so one attached for a while (a test's, a
// preview's) hands back to the one before it.
template <class Listener>
class ListenerSlot {
public:
    class Registration {
    public:
        Registration(ListenerSlot& slot, Listener& listener)
            : m_listeners(slot.m_listeners), m_listener(&listener) {
            slot.m_listeners->push_back(&listener);
        }
        // A slot gone first (its owner torn down before the listener) leaves nothing to undo.
        ~Registration() {
            const auto all = m_listeners.lock();
            if (!all) return;
            auto at = std::find(all->rbegin(), all->rend(), m_listener);
            if (at != all->rend()) all->erase(std::next(at).base());
        }
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        std::weak_ptr<std::vector<Listener*>> m_listeners;
        Listener* m_listener;
    };

    ListenerSlot() = default;
    // Registrations point at the slot they were made on: a copy of its owner starts with
    // no listeners, and an assignment keeps the ones attached to the slot assigned to.
    ListenerSlot(const ListenerSlot&) {}
    ListenerSlot& operator=(const ListenerSlot&) { return *this; }

    Listener* get() const { return m_listeners->empty() ? nullptr : m_listeners->back(); }

private:
    // Shared with the registrations only so they can see it is gone.
    std::shared_ptr<std::vector<Listener*>> m_listeners =
        std::make_shared<std::vector<Listener*>>();
};

}  // namespace Platform
