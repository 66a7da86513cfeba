// libFuzzer entry for the show-XML reader; see fuzz/CMakeLists.txt.
#include "ShowXmlFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    showXmlFuzzOne(data, size);
    return 0;
}
