#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_WaitCondition.h"

class Qor_UsbTransfert;

// A device that re-enumerates at its own command waits here for its new connection.
// The bus's arrival step fills `found` under `lock` and wakes `condition`.
struct Qor_UsbTransfertWaiter {
    uint32_t vid = 0;
    uint32_t pid = 0;
    std::string serial;
    // Only with hot plug; without it the waiting thread polls the platform.
    Qor_WaitCondition* condition = nullptr;
    std::shared_ptr<Qor_UsbTransfert> found;
    Qor_Mutex lock{Qor_Mutex::Recursive};
};
