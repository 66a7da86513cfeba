#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Wire.h"
#include "support/Rdm/RdmResponder.h"

namespace emu {

// The E1.20 responders on the device's DMX line, reached through request 27. Each request
// gets one answer packet: the responders' reply (colliding answers as a wired-AND with a
// broken sum) as kind 0, or kind 2 when none answered.
class RdmLine {
public:
    // "rdm-add UID" and "rdm-random COUNT SEED" (random UIDs of the test manufacturer).
    bool command(const std::string& verb, const std::string& rest, std::string& answer);
    // The 280-byte answer packet to a request 27, or nothing without responders.
    Bytes answer(const Bytes& request);

private:
    std::vector<std::unique_ptr<RdmResponder>> _responders;
};

}  // namespace emu
