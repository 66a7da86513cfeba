// libFuzzer entry for the Drune4A's configuration record; see fuzz/CMakeLists.txt.
#include "common/OrbDevices/OrbUsb/Drune4/Drune4AConfigFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    drune4aConfigFuzzOne(data, size);
    return 0;
}
