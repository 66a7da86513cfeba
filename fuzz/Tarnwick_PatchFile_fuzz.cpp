// libFuzzer entry for patch documents from outside; see fuzz/CMakeLists.txt.
#include "../tests/Tarnwick/PatchFileFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, unsigned long size) {
    PatchFileFuzz::fuzzOne(data, size);
    return 0;
}
