// libFuzzer entry for the Drune3A USB model's outside record; see fuzz/CMakeLists.txt.
#include "common/OrbDevices/OrbUsb/Drune3/Drune3AUsbFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    drune3aUsbFuzzOne(data, size);
    return 0;
}
