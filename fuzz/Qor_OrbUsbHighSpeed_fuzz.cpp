/*
 * Forwards each libFuzzer input to fuzzHighSpeedOne; the result is always 0.
 */
#include "OrbUsbHighSpeedFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzHighSpeedOne(data, size);
    return 0;
}
