// Show maps read back from sampled devices: any bytes give an identifier or fail with an
// error, never fetching anything or reading past them.
#include <vector>

#include "StandAlone/Interfaces/Qor_DmxSampledStandAloneInterface.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, unsigned long size) {
    const std::vector<unsigned char> bytes(data, data + size);
    Qor_System::UuidRfc4122 uuid{};
    Qor_DmxSampledStandAloneInterface::uuidFromShowMap(bytes, uuid);
    return 0;
}
