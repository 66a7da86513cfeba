// Random colour values and touch sequences through the controls.
#include "Plendra_ControlsFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlendraFuzz::controlsOne(data, size);
    return 0;
}
