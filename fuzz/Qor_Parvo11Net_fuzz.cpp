// libFuzzer entry for what a Parvo 11 network leaf reads unasked; see fuzz/CMakeLists.txt.
#include "common/OrbDevices/OrbNet/Parvo11/Parvo11NetFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parvo11NetFuzzOne(data, size);
    return 0;
}
