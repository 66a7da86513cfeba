// Random fixture lists through the patch addressing.
#include "Plendra/Patch/PatchAddressingFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlendraFuzz::patchAddressingOne(data, size);
    return 0;
}
