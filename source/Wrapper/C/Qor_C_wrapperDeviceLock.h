#pragma once

// The one place that decides which exported calls take the device mutex in their
// handle's pin. Those calls' operations take it anyway; waiting for it in the pin, where
// the device's destruction ends the wait, keeps that destruction from waiting for them.
// Every other call, the DMX send above all, never waits for the device here: live
// output must go on while a slow command (a settings store answered late) holds it.

#include <string_view>

namespace Qor_CWrapper {

inline constexpr std::string_view kDeviceLockedCalls[] = {
    "Qor_Device_open",
    "Qor_Device_close",
    "Qor_Device_isCommunicationOpen",
    "Qor_Device_takeOwnership",
    "Qor_Device_releaseOwnership",
    "Qor_Device_restart",
    "Qor_DmxIoInterface_setDmxIoMode",
    "Qor_DmxIoInterface_restoreDmxIoMode",
    "Qor_DmxIoInterface_saveDmxTuning",
    "Qor_DmxUniverse_setIoMode",
    "Qor_DmxComputedStandAloneInterface_writeShow",
    "Qor_DmxComputedStandAloneInterface_readProjectFile",
    "Qor_DmxComputedStandAloneInterface_readShow",
    "Qor_DmxComputedStandAloneInterface_eraseShow",
    "Qor_DmxComputedStandAloneInterface_writeEmptyShow",
    "Qor_DmxComputedStandAloneInterface_writeDemoShow",
    "Qor_DmxComputedStandAloneInterface_enterStandAloneMode",
    "Qor_DmxComputedStandAloneInterface_leaveStandAloneMode",
    "Qor_DmxComputedStandAloneInterface_isInStandAloneMode",
    "Qor_DmxSampledStandAloneInterface_writeShow",
    "Qor_NsaInterface_writeShow",
    "Qor_NsaInterface_showRoom",
    "Qor_NsaInterface_writeShowKeepingPrevious",
};

// Decided while compiling, from the name of the exported function the look-up is in.
consteval bool takesDeviceLock(std::string_view function) {
    for (std::string_view name : kDeviceLockedCalls)
        if (name == function) return true;
    return false;
}

}  // namespace Qor_CWrapper

// Whether the exported function this stands in takes the device lock.
#define QOR_CW_DEVICE_LOCK Qor_CWrapper::takesDeviceLock(__builtin_FUNCTION())
