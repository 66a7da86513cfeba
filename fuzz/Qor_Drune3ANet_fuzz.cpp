// libFuzzer entry for what a Drune3A on the network reads from outside; see fuzz/CMakeLists.txt.
#include "common/OrbDevices/OrbNet/Drune3/Drune3ANetFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    drune3ANetFuzzOne(data, size);
    return 0;
}
