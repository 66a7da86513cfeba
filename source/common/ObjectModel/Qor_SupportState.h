#pragma once

#include <cstdint>

// How usable a device is that a bus has found, derived from the error of a trial open.
enum Qor_SupportState : int32_t {
    Qor_SupportState_Usable = 0,
    Qor_SupportState_FirmwareTooOld = 3,
    Qor_SupportState_FirmwareTooRecent = 4,
    Qor_SupportState_UsedByAnotherProgram = 7,
    Qor_SupportState_NotSupported = 8,
    Qor_SupportState_AccessDenied = 9
};
