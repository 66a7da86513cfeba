#pragma once

#include <iomanip>
#include <ostream>

#include "Qor_Object.h"

// One line per check of a panel's self-test on the "STATIC_TEST" stream; the first failed
// check also names where it is and ends the test.
class Qor_Drune2StaticTest {
public:
    explicit Qor_Drune2StaticTest(const char* path)
        : _path(path), _info(Qor_Object::Qor_StaticInfoStream("STATIC_TEST")) {}
    bool check(bool holds, const char* text, int line) {
        if (holds) {
            _info << "STATIC_TEST " << std::left << std::setw(50) << text << " [succeeded]"
                  << std::endl;
            return true;
        }
        _info << "EXEC_TEST " << std::left << std::setw(50) << text << " [failed]" << std::endl;
        _info << "located in file" << _path << " at line:" << line << std::endl;
        return false;
    }
    // The two version checks every panel's firmware set passes.
    template <typename H>
    bool checkVersions(int line) {
        return check(H::TestingFirmwareVersion >= H::StableFirmwareVersion,
                     "TestingFirmwareVersion >= StableFirmwareVersion", line) &&
               check(H::StableFirmwareVersion >= H::FirmwareVersionMin,
                     "StableFirmwareVersion >= FirmwareVersionMin", line);
    }

private:
    const char* _path;
    std::ostream& _info;
};
