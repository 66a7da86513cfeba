// libFuzzer entry for the consoles' outside configuration record; see fuzz/CMakeLists.txt.
#include "common/OrbDevices/OrbUsb/Belvo1/ConsoleConfigFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    consoleConfigFuzzOne(data, size);
    return 0;
}
