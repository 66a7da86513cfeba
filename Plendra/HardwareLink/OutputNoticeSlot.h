#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Ground/LockedListenerSlot.h"

namespace Qorvane {
class Qor_Device;
}

namespace Plendra {

// Who hears, on library threads, that the live output's device is gone and that it is open
// again: each listener attached, never one whose registration is gone. While a show write
// holds the slot, a lost notice waits for the write's end: the write's own alert tells the
// loss, so the designer sees one alert for one lost device.
class OutputNoticeSlot {
public:
    class Listener {
    public:
        // The output's device is gone, with its name and the device lost; `told` when the
        // designer has been told already (by the alert of the write it was lost during).
        virtual void outputDeviceLost(const std::string& name, bool told,
                                      const std::shared_ptr<Qorvane::Qor_Device>& device) = 0;
        virtual void outputDeviceBack() = 0;
        // The search for the lost device ended without it, with the library's error code and
        // the device it ended on: found again, the one that refused the open.
        virtual void outputDeviceNotBack(const std::string& /*name*/, int64_t /*code*/,
                                         const std::shared_ptr<Qorvane::Qor_Device>& /*device*/) {}
        // The device opened but refused the live output mode, with the library's reason.
        virtual void outputRefused(const std::string& /*name*/, const std::string& /*why*/) {}
        // The library refused a device search at its start, with its error text: no end of the
        // search follows.
        virtual void enumerationRefused(const std::string& /*why*/) {}

    protected:
        ~Listener() = default;
    };

    class Registration : public LockedListenerSlot<Listener>::Registration {
    public:
        Registration(OutputNoticeSlot& slot, Listener& listener)
            : LockedListenerSlot<Listener>::Registration(slot.m_listeners, listener) {}
    };

    // A notice that waits keeps its device: the one current at its end may be another.
    void outputDeviceLost(const std::string& name,
                          const std::shared_ptr<Qorvane::Qor_Device>& device = nullptr) {
        bool told = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_holds > 0) {
                m_held = Lost{name, device};
                m_backHeld = false;
                m_notBackHeld.reset();
                return;
            }
            told = m_lossTold;
            m_lossTold = false;
        }
        tellLost({name, device}, told);
    }
    // Back after a loss that waits, waits behind it: told first, the loss would leave the
    // device found again shown as reconnecting.
    void outputDeviceBack() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_holds > 0 && m_held) {
                m_backHeld = true;
                return;
            }
            m_lossTold = false;
        }
        m_listeners.tell([](Listener& l) { l.outputDeviceBack(); });
    }

    // As back, behind a loss that waits.
    void outputDeviceNotBack(const std::string& name, int64_t code,
                             const std::shared_ptr<Qorvane::Qor_Device>& device) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_holds > 0 && m_held) {
                m_backHeld = false;
                m_notBackHeld = NotBack{name, code, device};
                return;
            }
            m_lossTold = false;
        }
        tellNotBack({name, code, device});
    }

    void outputRefused(const std::string& name, const std::string& why) {
        m_listeners.tell([&name, &why](Listener& l) { l.outputRefused(name, why); });
    }

    void enumerationRefused(const std::string& why) {
        m_listeners.tell([&why](Listener& l) { l.enumerationRefused(why); });
    }

    // A show write begins: lost notices wait until it ends.
    void holdForWrite() {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_holds;
    }
    // Whether a lost notice waits, the device gone while the write ran.
    bool lostWhileHeld() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_held.has_value();
    }
    // The write ended; `lossTold` when its alert said the device was lost. The notice that
    // waited goes on, told or not; without one, the next notice (the library's report of the
    // loss may come late) counts as told.
    void releaseAfterWrite(bool lossTold) {
        std::optional<Lost> held;
        bool back = false;
        std::optional<NotBack> notBack;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_holds > 0) --m_holds;
            if (m_holds > 0) return;
            held.swap(m_held);
            std::swap(back, m_backHeld);
            notBack.swap(m_notBackHeld);
            m_lossTold = lossTold && !held;
        }
        if (held) tellLost(*held, lossTold);
        if (back) m_listeners.tell([](Listener& l) { l.outputDeviceBack(); });
        if (notBack) tellNotBack(*notBack);
    }

private:
    struct Lost {
        std::string name;
        std::shared_ptr<Qorvane::Qor_Device> device;
    };
    struct NotBack {
        std::string name;
        int64_t code = 0;
        std::shared_ptr<Qorvane::Qor_Device> device;
    };
    void tellNotBack(const NotBack& notBack) {
        m_listeners.tell([&notBack](Listener& l) {
            l.outputDeviceNotBack(notBack.name, notBack.code, notBack.device);
        });
    }

    void tellLost(const Lost& lost, bool told) {
        m_listeners.tell(
            [&lost, told](Listener& l) { l.outputDeviceLost(lost.name, told, lost.device); });
    }

    LockedListenerSlot<Listener> m_listeners;
    mutable std::mutex m_mutex;
    int m_holds = 0;
    std::optional<Lost> m_held;
    bool m_backHeld = false;
    std::optional<NotBack> m_notBackHeld;
    bool m_lossTold = false;
};

}  // namespace Plendra
