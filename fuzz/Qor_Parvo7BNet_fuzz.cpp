// libFuzzer entry for what a Parvo 7B on the network reads from outside; see fuzz/CMakeLists.txt.
#include "common/OrbDevices/OrbNet/Parvo7/Parvo7BNetFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parvo7BNetFuzzOne(data, size);
    return 0;
}
