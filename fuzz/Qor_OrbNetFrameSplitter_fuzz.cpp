// libFuzzer entry for the packet waiters' frame splitter; see fuzz/CMakeLists.txt.
#include "OrbNetFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    orbNetSplitterFuzzOne(data, size);
    return 0;
}
