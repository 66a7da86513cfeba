// libFuzzer entry for the Drune 1A record and conf.ini; see fuzz/CMakeLists.txt.
#include "common/OrbDevices/Drune1/Drune1AConfigFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    drune1aConfigFuzzOne(data, size);
    return 0;
}
