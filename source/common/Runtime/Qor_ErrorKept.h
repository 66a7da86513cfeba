#pragma once

#include "Runtime/Qor_Error.h"

// Keeps the thread's last error across a side step (a clean-up after a failure, a notice):
// what the step raises never replaces what the caller is to be told.
class Qor_ErrorKept {
public:
    Qor_ErrorKept();
    Qor_ErrorKept(const Qor_ErrorKept&) = delete;
    Qor_ErrorKept& operator=(const Qor_ErrorKept&) = delete;
    ~Qor_ErrorKept();

private:
    Qor_Error* _table;
    Qor_Error::ErrorWithMsg _kept;
};
