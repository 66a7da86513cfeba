#pragma once

#include <cstdint>

namespace Tarnwick {

// A listener of the DMX clock; listeners are objects, compared by identity.
class DMXTimerProtocol {
public:
    virtual ~DMXTimerProtocol() = default;
    // Not called by the clock itself.
    virtual void onTimerStart() = 0;
    // On the thread of the `updateDatas` caller, one change at a time.
    virtual void onDataChange(int64_t universe, int64_t address, uint8_t value) = 0;
    // On the tick queue; the period is the measured time since the previous
    // tick in milliseconds.
    virtual void onTimerTick(double period) = 0;
    // Not called by the clock itself.
    virtual void onTimerStop() = 0;
};

}  // namespace Tarnwick
