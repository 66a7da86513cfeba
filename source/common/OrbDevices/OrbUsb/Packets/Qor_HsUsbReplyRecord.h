#pragma once

#include <cstdint>
#include <functional>

#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_WaitCondition.h"

// The one outstanding request of a high-speed USB interface and its reply: the sender
// clears and waits under the reply mutex, the completion thread stores and wakes under
// it. The sender takes the device mutex before this one, the completion thread never.
class Qor_HsUsbReplyRecord {
public:
    Qor_Mutex& mutex() { return _mutex; }
    // Caller holds mutex().
    void clear() { _received = false; }
    bool isReceived() const { return _received; }
    // Caller holds mutex(): marks the reply there and wakes the sender.
    void signal();
    // Caller holds mutex(), released while waiting. At most timeoutMs in total; on
    // running out error 17. keepWaiting, when given, is asked between short waits and
    // ends the wait when it answers false (it sets its own error).
    bool waitReceived(uint32_t timeoutMs, const std::function<bool()>& keepWaiting = {});

private:
    Qor_Mutex _mutex{Qor_Mutex::Recursive};
    Qor_WaitCondition _condition;
    bool _received = false;
};
