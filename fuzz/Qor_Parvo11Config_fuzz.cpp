// libFuzzer entry for the Parvo 11 configuration record; see fuzz/CMakeLists.txt.
#include "common/OrbDevices/Parvo11/Parvo11ConfigFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parvo11ConfigFuzzOne(data, size);
    return 0;
}
