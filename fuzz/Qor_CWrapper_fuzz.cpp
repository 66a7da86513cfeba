// libFuzzer entry for call sequences of the exported functions; see fuzz/CMakeLists.txt.
#include "CWrapperFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cWrapperFuzz::cWrapperFuzzOne(data, size);
    return 0;
}
