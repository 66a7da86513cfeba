// libFuzzer entry for computed-show images read from a device; see fuzz/CMakeLists.txt.
#include "CsaShowLoadFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    csaShowLoadFuzzOne(data, size);
    return 0;
}
