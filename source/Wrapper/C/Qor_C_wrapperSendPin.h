#pragma once

#include <cstdint>

#include "Dmx/Qor_DmxUniverse.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"

namespace Qor_CWrapper {

// The universe of a DMX send. Sends are not in the device-lock table: a universe whose
// frames take a lock of their own is pinned without the device's mutex, so a slow command
// holding it never delays live output. One whose send serialises on that mutex anyway is
// pinned holding it, as the table's calls are: the device's destruction then ends the
// wait instead of freeing the universe under a send waiting inside it.
inline Qor_HandleManager::Pin<Qor_DmxUniverse> universeForSend(uint64_t handle) {
    {
        auto pin = object<Qor_DmxUniverse>(handle);
        if (!pin || !pin->sendsUnderDeviceMutex()) return pin;
    }
    return object<Qor_DmxUniverse>(handle, true);
}

}  // namespace Qor_CWrapper
