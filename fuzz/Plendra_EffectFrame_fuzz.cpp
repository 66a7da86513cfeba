// Effect frames over random layers, colours and views of every stored type.
#include "fuzz/Plendra_EffectFrameFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlendraFuzz::effectFrameOne(data, size);
    return 0;
}
