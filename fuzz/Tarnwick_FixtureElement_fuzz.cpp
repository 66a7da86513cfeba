// libFuzzer entry for fixture and group elements of patch files; see fuzz/CMakeLists.txt.
#include "../tests/Tarnwick/FixtureElementFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, unsigned long size) {
    FixtureElementFuzz::fuzzOne(data, size);
    return 0;
}
