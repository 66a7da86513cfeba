// libFuzzer entry for the RDM fixture's reply decoding; see fuzz/CMakeLists.txt.
#include "RdmFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rdmFixtureDecodeFuzzOne(data, size);
    return 0;
}
