#pragma once

#include <cstdint>

// The state of a device object. The values travel to other library instances on the
// machine, so they are fixed; the gaps are values no device uses.
enum Qor_DeviceState : int32_t {
    Qor_DeviceState_Closed = 0,
    Qor_DeviceState_OpenNotInitialized = 1,
    Qor_DeviceState_NeedFirmwareUpgrade = 2,
    Qor_DeviceState_NeedFirmwareDowngrade = 3,
    Qor_DeviceState_Open = 5,
    Qor_DeviceState_OpenPartial = 6,
    Qor_DeviceState_Error = 9,
    Qor_DeviceState_ErrorDisconnected = 10,
    Qor_DeviceState_Restarting = 11,
    Qor_DeviceState_DeviceDestroyed = 12,
    Qor_DeviceState_BusyByAnotherApp = 13
};
