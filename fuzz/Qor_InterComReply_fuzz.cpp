// libFuzzer entry for another instance's chunked answer to a configuration request; see
// fuzz/CMakeLists.txt.
#include "InterComReplyFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)InterComReplyFuzz::fuzzOne(data, size);
    return 0;
}
