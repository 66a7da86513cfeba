#pragma once

#include <string>

#include "Wire.h"

namespace emu {

// What the device's bootloader finds in its show memory when told to install: a record
// line for a flash buffer ("flash-install via=… ok=0|1 image=N"), empty when the memory
// holds none.
std::string flashInstallLine(const Bytes& show, const std::string& how);

}  // namespace emu
