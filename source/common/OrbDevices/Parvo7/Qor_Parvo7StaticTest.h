#pragma once

#include <cstdint>
#include <iomanip>
#include <ostream>

#include "Qor_Object.h"

// The Parvo 7 models' self-test: the stable image is not older than the oldest firmware
// the model accepts, one line on the "STATIC_TEST" stream.
inline bool Qor_parvo7StaticTest(uint32_t stableVersion, uint32_t versionMin, const char* file,
                                 int line) {
    const char* expression = "StableFirmwareVersion >= FirmwareVersionMin";
    std::ostream& info = Qor_Object::Qor_StaticInfoStream("STATIC_TEST");
    if (stableVersion >= versionMin) {
        info << "STATIC_TEST " << std::left << std::setw(50) << expression << " [succeeded]"
             << std::endl;
        return true;
    }
    info << "EXEC_TEST " << std::left << std::setw(50) << expression << " [failed]" << std::endl;
    info << "located in file" << file << " at line:" << line << std::endl;
    return false;
}
