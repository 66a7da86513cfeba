// libFuzzer entry for what a Drune5A on the network reads from outside; see fuzz/CMakeLists.txt.
#include "common/OrbDevices/OrbNet/Drune5/Drune5ANetFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Qor_Drune5ANet* device = makeDrune5ANet();
    if (device) drune5ANetFuzzOne(device, data, size);
    return 0;
}
