// Project documents from outside into the store and back, then played and written as a show.
#include "Plendra/HardwareLink/ProjectXmlFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlendraFuzz::projectXmlOne(data, size);
    return 0;
}
