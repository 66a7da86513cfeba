/*
 * Runs fuzzAtSlipOne once per libFuzzer input and keeps no state here.
 */
#include "OrbUsbAtSlipFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzAtSlipOne(data, size);
    return 0;
}
