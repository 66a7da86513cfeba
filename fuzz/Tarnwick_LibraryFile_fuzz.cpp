// libFuzzer entry for fixture library files from outside; see fuzz/CMakeLists.txt.
#include "../tests/Tarnwick/LibraryFileFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, unsigned long size) {
    LibraryFileFuzz::fuzzOne(data, size);
    return 0;
}
