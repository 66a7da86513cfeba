// libFuzzer entry for one older-device UDP datagram: discovery reply, Drune1
// and Parvo7B status; see fuzz/CMakeLists.txt.
#include "../tests/Tarnwick/OlderDevices/OlderDatagramFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    olderDatagramFuzzOne(data, size);
    return 0;
}
