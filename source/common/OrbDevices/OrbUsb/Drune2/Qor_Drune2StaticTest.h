#pragma once

#include "Runtime/Qor_StaticTest.h"

// One line per check of a panel's self-test on the "STATIC_TEST" stream; the first failed
// check also names where it is and ends the test.
class Qor_Drune2StaticTest {
public:
    explicit Qor_Drune2StaticTest(const char* path) : _path(path) {}
    bool check(bool holds, const char* text, int line) {
        return Qor_StaticTest::check(holds, text, _path, line);
    }
    // The two version checks every panel's firmware set passes.
    template <typename H>
    bool checkVersions(int line) {
        return check(H::TestingFirmwareVersion >= H::StableFirmwareVersion,
                     Qor_StaticTest::TestingAtLeastStable, line) &&
               check(H::StableFirmwareVersion >= H::FirmwareVersionMin,
                     Qor_StaticTest::StableAtLeastMinimum, line);
    }

private:
    const char* _path;
};
