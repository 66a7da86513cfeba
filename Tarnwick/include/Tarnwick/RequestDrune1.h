#pragma once

#include <cstdint>
#include <vector>

namespace Tarnwick {

// A Drune1 status datagram (at least 10 bytes: the device drops shorter ones).
class RequestDrune1 {
public:
    // Whether the last datagram started with the device's identifier.
    bool valid = false;
    std::uint16_t opCode = 0;
    std::uint16_t mode = 0;
    std::uint16_t state = 0;
    std::vector<std::int8_t> name;

    void dataToRequest(const std::vector<std::uint8_t>& data);
};

}  // namespace Tarnwick
