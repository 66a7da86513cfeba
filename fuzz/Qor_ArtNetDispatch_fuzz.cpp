// libFuzzer entry for one Art-Net datagram into the bus and its nodes; see fuzz/CMakeLists.txt.
#include "../tests/common/ArtNet/ArtNetDispatchFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    artNetDispatchFuzzOne(data, size);
    return 0;
}
