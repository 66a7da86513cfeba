// libFuzzer entry for the RDM controller's receive path; see fuzz/CMakeLists.txt.
#include "RdmFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rdmReceiveFuzzOne(data, size);
    return 0;
}
