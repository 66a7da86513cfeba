/*
 * Gives each libFuzzer input, pointer and size unchanged, to fuzzFirmwareImageOne.
 */
#include "FirmwareImageFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzFirmwareImageOne(data, size);
    return 0;
}
