// Canvas views built, hit-tested, warped and painted from random fixture records.
#include "fuzz/Plendra_CanvasViewsFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlendraFuzz::canvasViewsOne(data, size);
    return 0;
}
