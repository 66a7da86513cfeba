#pragma once

#include <cstdint>
#include <string>

#include "Production/Procedure/Qor_ProductionStepCommon.h"
#include "Runtime/Qor_Object.h"

// The drive checks: wait for the operator to make a drive the current one, then check
// it (format, or write and read back a test file).
class Qor_ProductionStepPostCheckDrive : public Qor_ProductionStepCommon, public Qor_Object {
public:
    explicit Qor_ProductionStepPostCheckDrive(const wchar_t* text);

    bool waitDrive(Qor_Device* device, Producer* producer, uint8_t drive,
                   const std::string& prompt);
    bool checkDrive(Qor_Device* device, uint8_t drive, bool format);

    static constexpr const char* TestFileName = "test.vorn";
    static constexpr uint32_t TestFileSize = 1024;

protected:
    bool pRun(Qor_Device* device, Producer* producer, uint8_t drive, const char* prompt,
              bool format);
};
