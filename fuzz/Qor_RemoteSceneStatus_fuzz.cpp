// libFuzzer entry for the scene-status entries of remote control; see fuzz/CMakeLists.txt.
#include "RemoteControlFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sceneStatusFuzzOne(data, size);
    return 0;
}
