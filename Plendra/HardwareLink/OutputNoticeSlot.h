#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "Ground/ListenerSlot.h"

namespace Plendra {

// Who hears, on library threads, that the live output's device is gone and that it is open
// again. Attaching, leaving and telling take one lock, so a listener never hears after its
// registration is gone.
class OutputNoticeSlot {
public:
    class Listener {
    public:
        // The output's device is gone, with its name.
        virtual void outputDeviceLost(const std::string& name) = 0;
        virtual void outputDeviceBack() = 0;

    protected:
        ~Listener() = default;
    };

    class Registration {
    public:
        Registration(OutputNoticeSlot& slot, Listener& listener) : m_slot(slot) {
            std::lock_guard lock(slot.m_mutex);
            m_attached.emplace(slot.m_listeners, listener);
        }
        ~Registration() {
            std::lock_guard lock(m_slot.m_mutex);
            m_attached.reset();
        }
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        OutputNoticeSlot& m_slot;
        std::optional<ListenerSlot<Listener>::Registration> m_attached;
    };

    void outputDeviceLost(const std::string& name) {
        std::lock_guard lock(m_mutex);
        if (auto* l = m_listeners.get()) l->outputDeviceLost(name);
    }
    void outputDeviceBack() {
        std::lock_guard lock(m_mutex);
        if (auto* l = m_listeners.get()) l->outputDeviceBack();
    }

private:
    // Recursive: a listener may attach or leave while it is told.
    std::recursive_mutex m_mutex;
    ListenerSlot<Listener> m_listeners;
};

}  // namespace Plendra
