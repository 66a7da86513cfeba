// Damaged cards under a folder replace and the walks after it.
#include "common/FatFs/FatTreeFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, unsigned long size) {
    FatTreeFuzz::fuzzOne(data, size);
    return 0;
}
