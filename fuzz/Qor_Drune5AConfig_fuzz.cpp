// libFuzzer entry for the Drune5A configuration record; see fuzz/CMakeLists.txt.
#include "common/OrbDevices/Drune5/Drune5AConfigFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    drune5aConfigFuzzOne(data, size);
    return 0;
}
