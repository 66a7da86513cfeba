// libFuzzer entry for the Parvo 8 configuration record; see fuzz/CMakeLists.txt.
#include "common/OrbDevices/OrbUsb/Parvo8/Parvo8ConfigFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parvo8ConfigFuzzOne(data, size);
    return 0;
}
