#pragma once

#include "Runtime/Qor_Error.h"

// The error table for POSIX errno values.
class Qor_UnixError : public Qor_Error {
public:
    Qor_UnixError();

    std::string getSystemMessage(int value) override;
    void loadSystemError(bool flag, uint32_t value, const std::string& file,
                         uint32_t line) override;
    static Qor_ErrorCode codeOfErrno(int value);
};
