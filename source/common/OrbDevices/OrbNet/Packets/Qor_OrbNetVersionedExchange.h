#pragma once

#include <cstddef>
#include <vector>

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"

class Qor_OrbNetDevice;

// One request with a versioned stamped header and its reply on the device's command
// channel, for a caller that holds the device mutex and has run the readiness check: a
// failed send goes to the device's recovery and fails with error 34 (and the given
// message), a time-out to the recovery keeping its error 17, and a non-zero status at 22
// becomes the error. The reply is copied out.
class Qor_OrbNetVersionedExchange {
public:
    static bool run(Qor_OrbNetDevice* device,
                    const Qor_OrbNetConstant::VersionedStampedHeader& request, size_t size,
                    std::vector<uint8_t>& reply, const char* notSentMessage);
    // The same for a request built as bytes (a head with its data appended).
    static bool run(Qor_OrbNetDevice* device, uint16_t opCode, uint64_t stamp, const void* bytes,
                    size_t size, std::vector<uint8_t>& reply, const char* notSentMessage);
};
