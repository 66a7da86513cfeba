#pragma once

#include <memory>
#include <vector>

#include "Tarnwick/NetworkDevice.h"

namespace Tarnwick {

// The Parvo7B interface as the discovery reports it.
class Parvo7B : public NetworkDevice {
public:
    static constexpr char deviceId[9] = "Parvo_7B";
    static constexpr std::uint16_t opCodeEnumerate = 0;
    static constexpr std::uint16_t opCodePollReply = 201;

    Parvo7B(std::string name, std::string ipAddress);
    NetworkDeviceKind kind() const override { return NetworkDeviceKind::parvo7B; }
    std::string type = "Parvo7B";

    static std::vector<std::uint8_t> enumerate();
};

}  // namespace Tarnwick
