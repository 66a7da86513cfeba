#include <cstddef>
#include <cstdint>

#include "common/OrbDevices/OrbNet/Drune3/Drune3AStatusLink.h"

// Screen status messages as a device may push them on the remote link.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Qor_Drune3ANet* device = makeStatusDrune3A();
    if (device) drune3AStatusFuzzOne(device, data, size);
    return 0;
}
