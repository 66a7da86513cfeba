#pragma once

#include "Runtime/Qor_String.h"

// What Qor_System asks of the operating system.
class Qor_SystemPlateformSpecific {
public:
    // Absolute path of the running executable; empty when unknown.
    static Qor_String executablePath();
};
