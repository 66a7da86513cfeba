// libFuzzer entry for the Varn configuration records; see fuzz/CMakeLists.txt.
#include "common/OrbDevices/Varn/VarnConfigFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    varnConfigFuzzOne(data, size);
    return 0;
}
