// libFuzzer entry for what an Ek1 node reads from outside; see fuzz/CMakeLists.txt.
#include "common/OrbDevices/OrbNet/Ek1/Ek1FuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ek1FuzzOne(data, size);
    return 0;
}
