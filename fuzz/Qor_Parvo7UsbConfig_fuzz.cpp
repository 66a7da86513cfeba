// libFuzzer entry for what the USB Parvo 7 models read from outside; see fuzz/CMakeLists.txt.
#include "common/OrbDevices/OrbUsb/Parvo7/Parvo7UsbConfigFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parvo7UsbConfigFuzzOne(data, size);
    return 0;
}
