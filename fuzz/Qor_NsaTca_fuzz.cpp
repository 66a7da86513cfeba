// libFuzzer entry for the rule reader; see fuzz/CMakeLists.txt.
#include "NsaTcaFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nsaTcaFuzzOne(data, size);
    return 0;
}
