// libFuzzer entry for the Drune3A record and conf.ini; see fuzz/CMakeLists.txt.
#include "common/OrbDevices/Drune3/Drune3AConfigFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    drune3aConfigFuzzOne(data, size);
    return 0;
}
