// libFuzzer entry for what a Drune 1 on the network reads from outside; see fuzz/CMakeLists.txt.
#include "common/OrbDevices/OrbNet/Drune1/Drune1NetFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    drune1NetFuzzOne(data, size);
    return 0;
}
