#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace Plendra {

// Listeners told from other threads. Every listener attached hears, in the order they
// attached, for as long as it holds its registration; attaching, leaving and telling take one
// lock, so a listener never hears once its registration is gone.
template <class Listener>
class LockedListenerSlot {
    struct State;

public:
    class Registration {
    public:
        Registration(LockedListenerSlot& slot, Listener& listener)
            : m_state(slot.m_state), m_listener(&listener) {
            std::lock_guard lock(slot.m_state->mutex);
            slot.m_state->listeners.push_back(&listener);
        }
        // A slot gone first (its owner torn down before the listener) leaves nothing to undo.
        ~Registration() {
            const auto state = m_state.lock();
            if (!state) return;
            std::lock_guard lock(state->mutex);
            auto& all = state->listeners;
            auto at = std::find(all.rbegin(), all.rend(), m_listener);
            if (at == all.rend()) return;
            // While told, the list is walked: the place is emptied, and dropped after.
            if (state->telling != 0)
                *at = nullptr;
            else
                all.erase(std::next(at).base());
        }
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        std::weak_ptr<State> m_state;
        Listener* m_listener;
    };

    // Calls `tell` with each listener attached. One attached while they are told hears from
    // the next time on; one that leaves is not told after. Nothing is copied: frames' threads
    // tell on every frame.
    template <class Tell>
    void tell(const Tell& tell) {
        State& state = *m_state;
        std::lock_guard lock(state.mutex);
        Telling telling(state);
        const size_t count = state.listeners.size();
        for (size_t i = 0; i < count; ++i)
            if (Listener* l = state.listeners[i]) tell(*l);
    }

private:
    // Shared with the registrations only so they can see it is gone.
    struct State {
        // Recursive: a listener told may attach or leave.
        std::recursive_mutex mutex;
        std::vector<Listener*> listeners;
        int telling = 0;
    };
    struct Telling {
        explicit Telling(State& state) : state(state) { ++state.telling; }
        ~Telling() {
            if (--state.telling == 0) std::erase(state.listeners, nullptr);
        }
        State& state;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace Plendra
