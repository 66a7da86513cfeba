// libFuzzer entry for the Parvo 9M, 9S and 10A USB configuration records; see
// fuzz/CMakeLists.txt.
#include "common/OrbDevices/OrbUsb/Parvo9/Parvo9MConfigFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parvo9mConfigFuzzOne(data, size);
    return 0;
}
