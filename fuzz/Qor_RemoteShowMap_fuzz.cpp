// libFuzzer entry for the show map a remote-controlled device keeps; see fuzz/CMakeLists.txt.
#include "RemoteControlFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    showMapFuzzOne(data, size);
    return 0;
}
