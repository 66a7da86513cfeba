// libFuzzer entry for the OrbNet packet readers; see fuzz/CMakeLists.txt.
#include "OrbNetFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    orbNetPacketsFuzzOne(data, size);
    return 0;
}
