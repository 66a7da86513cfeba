#pragma once

#include <memory>
#include <vector>

#include "Tarnwick/Drune3Protocol.h"
#include "Tarnwick/NetworkDevice.h"

namespace Tarnwick {

// The Drune3 wall controller, reached over TCP 2431.
class Drune3 : public NetworkDevice {
public:
    Drune3(std::string name, std::string ipAddress);
    NetworkDeviceKind kind() const override { return NetworkDeviceKind::drune3; }

    static std::vector<std::uint8_t> enumerate() { return Drune3Protocol::enumerate(); }
};

}  // namespace Tarnwick
