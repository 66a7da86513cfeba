#pragma once

#include <string>

#include "Ground/LockedListenerSlot.h"

namespace Plendra {

// Who hears, on library threads, that the live output's device is gone and that it is open
// again: each listener attached, never one whose registration is gone.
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

    class Registration : public LockedListenerSlot<Listener>::Registration {
    public:
        Registration(OutputNoticeSlot& slot, Listener& listener)
            : LockedListenerSlot<Listener>::Registration(slot.m_listeners, listener) {}
    };

    void outputDeviceLost(const std::string& name) {
        m_listeners.tell([&name](Listener& l) { l.outputDeviceLost(name); });
    }
    void outputDeviceBack() {
        m_listeners.tell([](Listener& l) { l.outputDeviceBack(); });
    }

private:
    LockedListenerSlot<Listener> m_listeners;
};

}  // namespace Plendra
