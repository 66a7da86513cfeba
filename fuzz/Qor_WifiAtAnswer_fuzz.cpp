// libFuzzer entry for the Wi-Fi module's AT answers; see fuzz/CMakeLists.txt.
#include "WifiAtFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    wifiAtAnswerFuzzOne(data, size);
    return 0;
}
