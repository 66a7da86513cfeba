#pragma once

#include <cstdint>

#include "Runtime/Qor_StaticTest.h"

// The Parvo 7 models' self-test: the stable image is not older than the oldest firmware
// the model accepts, one line on the "STATIC_TEST" stream.
inline bool Qor_parvo7StaticTest(uint32_t stableVersion, uint32_t versionMin, const char* file,
                                 int line) {
    return Qor_StaticTest::check(stableVersion >= versionMin, Qor_StaticTest::StableAtLeastMinimum,
                                 file, line);
}
