// libFuzzer entry for what a Parvo 10A on the network reads from outside; see fuzz/CMakeLists.txt.
#include "common/OrbDevices/OrbNet/Parvo10/Parvo10ANetFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parvo10ANetFuzzOne(data, size);
    return 0;
}
