// libFuzzer entry for the second-generation panels' records; see fuzz/CMakeLists.txt.
#include "common/OrbDevices/OrbUsb/Drune2/Drune2ConfigFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    drune2ConfigFuzzOne(data, size);
    return 0;
}
